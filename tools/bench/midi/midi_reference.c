/* The yardstick of bench-midi: a plain C program that reads a MIDI file, merges its tracks into
 * one and writes it as a format 0 file with the same bytes as kitwright's conversion (events in
 * time, track and file order; text events 0x01 to 0x09 and the system bytes a file cannot carry
 * left out; running status for repeated channel statuses; the end of the track that ends last,
 * then an end of track). It checks little: it is meant for the files the benchmark feeds it. */
#include "midi_reference.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Loads the whole input into memory, parses each MTrk chunk into event records, sorts them and
   writes them out with delta times worked out anew. A record holds an offset and a length into the
   input buffer instead of the bytes, so that buffer has to stay until the last event is written.
   The end of a track stays out of the array during parsing; the latest one may join it just before
   the sort. */
typedef struct {
    uint64_t time;
    uint32_t track, seq, at, len;
    uint8_t status;
} Ev;

static uint32_t be(const uint8_t *p, int n)
{
    uint32_t v = 0;
    while (n--)
        v = v << 8 | *p++;
    return v;
}
/* Moves *at past the last byte of the number, so the caller's position is then at what follows it. */
static uint32_t vlq(const uint8_t *d, uint32_t *at)
{
    uint32_t v = 0;
    uint8_t b;
    do {
        b = d[(*at)++];
        v = v << 7 | (b & 0x7F);
    } while (b & 0x80);
    return v;
}
/* qsort need not keep equal elements in order; track and seq break ties in time, which makes the
   result repeatable. */
static int order(const void *a, const void *b)
{
    const Ev *x = a, *y = b;
    if (x->time != y->time)
        return x->time < y->time ? -1 : 1;
    if (x->track != y->track)
        return x->track < y->track ? -1 : 1;
    return x->seq < y->seq ? -1 : x->seq > y->seq;
}
static void put(uint8_t **o, const uint8_t *b, uint32_t n)
{
    memcpy(*o, b, n);
    *o += n;
}

int referenceConvert(const char *input, const char *output)
{
    FILE *f = fopen(input, "rb");
    if (!f)
        return 10;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    uint8_t *d = malloc((size_t)size);
    if (fread(d, 1, (size_t)size, f) != (size_t)size)
        return 11;
    fclose(f);
    uint32_t tracks = be(d + 10, 2), at = 8 + be(d + 4, 4), n = 0, cap = 1024, t = 0;
    Ev *ev = malloc(cap * sizeof *ev), end = {0, 0, 0, 0, 0, 0};
    /* Other chunks are stepped over by their length and do not count towards the header's number
       of tracks. */
    for (; t < tracks && at + 8 <= (uint32_t)size; at += 8 + be(d + at + 4, 4)) {
        if (memcmp(d + at, "MTrk", 4))
            continue;
        uint32_t p = at + 8, stop = p + be(d + at + 4, 4), seq = 0;
        uint64_t time = 0;
        uint8_t run = 0;
        Ev last = {0, t, 0, 0, 0, 0};
        while (p < stop) {
            time += vlq(d, &p);
            /* A data byte here means running status: the byte is not consumed, and the last
               channel status applies. */
            uint8_t s = d[p] < 0x80 ? run : d[p++];
            Ev e = {time, t, seq++, p, 0, s};
            if (s < 0xF0) {
                run = s;
                /* 0xC0 to 0xDF carry one data byte, other channel messages two: 0xC5 & 0xE0 is
                   0xC0, 0x95 & 0xE0 is 0x80. */
                e.len = (s & 0xE0) == 0xC0 ? 1 : 2;
            } else if (s == 0xF0 || s == 0xF7) {
                uint32_t q = p;
                e.len = vlq(d, &q);
                e.len += q - p;
            } else if (s == 0xFF) {
                uint32_t q = p + 1;
                e.len = vlq(d, &q);
                /* Counts the type and length bytes too, as they are copied along: FF 51 03 with
                   three data bytes gives 3 + 2 = 5. */
                e.len += q - p;
            } else
                e.len = s == 0xF2 ? 2 : (s == 0xF1 || s == 0xF3);
            p += e.len;
            last = e;
            last.seq = seq;
            /* Status 0 lets this track still win as the latest, but then no end event is added
               after the loop. */
            last.status = 0; /* ended without its end */
            if (s == 0xFF && d[e.at] == 0x2F) {
                last = e;
                break;
            }
            /* Left out only after time and seq have moved on, so later events keep their absolute
               times. */
            if ((s == 0xFF && d[e.at] >= 1 && d[e.at] <= 9) || s == 0xF1 ||
                (s >= 0xF4 && s <= 0xF6) || s == 0xF9 || s == 0xFD)
                continue;
            if (n == cap)
                ev = realloc(ev, (cap *= 2) * sizeof *ev);
            ev[n++] = e;
        }
        if (p > at + 8 && order(&last, &end) > 0)
            end = last;
        ++t;
    }
    if (end.status == 0xFF) {
        if (n == cap)
            ev = realloc(ev, (cap + 1) * sizeof *ev);
        ev[n++] = end;
    }
    qsort(ev, n, sizeof *ev, order);
    uint8_t *out = malloc(22 + (size_t)size * 2 + 8 * (size_t)n + 8), *o = out + 22, last = 0xF0;
    uint64_t clock = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint64_t delta = ev[i].time - clock;
        clock = ev[i].time;
        /* A delta holds at most 28 bits. Longer gaps are bridged by empty text events: 0x10000000
           becomes one of them and a delta of 1. Setting last makes the next channel event write
           its status again. */
        for (; delta > 0x0FFFFFFF; delta -= 0x0FFFFFFF, last = 0xFF)
            put(&o, (const uint8_t *)"\xFF\xFF\xFF\x7F\xFF\x01\x00", 7);
        uint8_t g[5];
        int c = 0;
        /* Collects 7-bit groups, lowest first, at least one even for 0; they are written in
           reverse: 200 gives 0x48 and 1, written as 81 48. */
        do
            g[c++] = delta & 0x7F;
        while (delta >>= 7);
        while (c--)
            *o++ = g[c] | (c ? 0x80 : 0);
        if (ev[i].status != last || ev[i].status >= 0xF0)
            *o++ = ev[i].status;
        last = ev[i].status;
        put(&o, d + ev[i].at, ev[i].len);
    }
    put(&o, (const uint8_t *)"\x00\xFF\x2F\x00", 4);
    uint32_t length = (uint32_t)(o - out - 22);
    const uint8_t head[22] = {'M',
                              'T',
                              'h',
                              'd',
                              0,
                              0,
                              0,
                              6,
                              0,
                              0,
                              0,
                              1,
                              d[12],
                              d[13],
                              'M',
                              'T',
                              'r',
                              'k',
                              length >> 24,
                              length >> 16 & 0xFF,
                              length >> 8 & 0xFF,
                              length & 0xFF};
    memcpy(out, head, 22);
    FILE *w = fopen(output, "wb");
    int ok = w && fwrite(out, 1, (size_t)(o - out), w) == (size_t)(o - out);
    /* Buffered bytes may only reach the disk on closing, so a failed fclose counts as a failed
       write. */
    if (w && fclose(w))
        ok = 0;
    free(out);
    free(ev);
    free(d);
    return ok ? 0 : 20;
}

#ifdef KW_REFERENCE_MAIN
int main(int argc, char **argv)
{
    return argc == 3 ? referenceConvert(argv[1], argv[2]) : 2;
}
#endif
