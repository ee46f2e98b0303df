#ifndef KITWRIGHT_MIDI_REFERENCE_H
#define KITWRIGHT_MIDI_REFERENCE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Converts input to a single-track file at output: 0 done, 10 cannot open, 11 cannot read,
 * 20 cannot write. */
int referenceConvert(const char *input, const char *output);

#ifdef __cplusplus
}
#endif

#endif
