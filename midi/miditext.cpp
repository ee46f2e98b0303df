/*
 * Walks the text from front to back, letting a decoder measure each non-ASCII sequence, so that
 * every pass of the loop writes one character or one escaped byte and moves on.
 */
#include "miditext.h"

namespace {

// Length of the well-formed UTF-8 sequence at text (shortest form, no surrogates, at most
// U+10FFFF), or 0.
uint32_t utf8SequenceLength(const unsigned char *text, uint32_t left)
{
    const unsigned char lead = text[0];
    uint32_t count;
    uint32_t minimum;
    uint32_t value;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        minimum = 0x80;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        minimum = 0x800;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        minimum = 0x10000;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is refused without
    // reading past it.
    if (count > left)
        return 0;
    for (uint32_t i = 1; i < count; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (text[i] & 0x3Fu);
    }
    // E0 80 AF decodes to 0x2F, below the three-byte minimum 0x800, and is refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return count;
}

} // namespace

void writeEscapedMidiText(FILE *out, const unsigned char *text, uint32_t length)
{
    uint32_t at = 0;
    while (at < length) {
        const unsigned char byte = text[at];
        // Line feed and tab count too: a line feed comes out as \x0a, so the text stays on one
        // line.
        if (byte < 0x20 || byte == 0x7F) {
            std::fprintf(out, "\\x%02x", unsigned(byte));
            ++at;
        } else if (byte < 0x80) {
            std::fputc(byte, out);
            ++at;
        } else if (const uint32_t count = utf8SequenceLength(text + at, length - at)) {
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
            if (count == 2 && byte == 0xC2 && text[at + 1] < 0xA0)
                std::fprintf(out, "\\u%04x", unsigned(text[at + 1]));
            else
                std::fwrite(text + at, 1, count, out);
            at += count;
        } else {
            // Only one byte is skipped, so decoding resumes at the next: E2 82 41 gives \xe2\x82A.
            std::fprintf(out, "\\x%02x", unsigned(byte));
            ++at;
        }
    }
}
