// Times the single-track conversion of the largest files of a MIDI folder, of a generated
// 32-track file with 100000 events and of a generated file of 20000 one-note tracks against the
// same work done by a plain C program (midi_reference.c) and by python3-mido (load, merge_tracks,
// save), in pairs of runs taken in turns, and prints the median ratio of the pairs with the
// smallest and largest, and the machine's load.
//
//   bench-midi [MIDI_FOLDER] [--files N]
//
// The peer runs under /usr/bin/python3 (Debian's, where python3-mido lives) unless KW_PYTHON
// names another interpreter.
#include "benchstats.h"
#include "midi_reference.h"
#include "midiconvert.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Smallest number of runs in a timed burst. The peer script gets the same number as an argument,
// so both sides average over at least this many runs.
constexpr int kMinRuns = 5;

// A file to convert and its name in the table. Only largestFiles fills the size, to sort by it;
// the generated files keep 0, and main asks stat again for the number it prints.
struct Input {
    std::string path;
    std::string label;
    long size = 0;
};

// The peer: per file, the mean time of load + merge + save and of merge + save alone.
const char kPeerScript[] = R"PY(
import sys, time, mido
out, seconds, runs = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
def convert(mid):
    merged = mido.MidiFile(type=0, ticks_per_beat=mid.ticks_per_beat)
    merged.tracks.append(mido.merge_tracks(mid.tracks))
    merged.save(out)
def measure(path):
    mid = mido.MidiFile(path)
    full = merge = 0.0
    n, start = 0, time.perf_counter()
    while n < runs or time.perf_counter() - start < seconds:
        t0 = time.perf_counter()
        convert(mido.MidiFile(path))
        full += time.perf_counter() - t0
        t0 = time.perf_counter()
        convert(mid)
        merge += time.perf_counter() - t0
        n += 1
    return full / n, merge / n, len(mid.tracks)
for path in sys.argv[4:]:
    try:
        print("OK\t%.9f\t%.9f\t%d" % measure(path), flush=True)
    except Exception as e:
        print("FAIL\t%s: %s" % (type(e).__name__, str(e).replace("\t", " ")), flush=True)
)PY";

// Appends the low `bytes` bytes of the value, highest first, as MIDI chunk fields need: 480 in two
// bytes gives 01 E0. `bytes` must stay within 1 to 4, since a 32-bit value cannot be shifted by 32
// or more.
void putBigEndian(std::string &out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// MIDI's variable-length number: seven bits per byte, highest group first, with the top bit set on
// all bytes but the last. 480 is 3 * 128 + 96, so it becomes 83 60.
void putVarLen(std::string &out, uint32_t value)
{
    // 32 bits split into groups of seven need at most five bytes.
    char groups[5];
    int count = 0;
    // The body runs once even for 0, because a delta of zero still takes one byte in the file.
    do {
        groups[count++] = char(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count > 1)
        out.push_back(char(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

// Appends one MTrk chunk holding the track's bytes.
void appendTrack(std::string &file, const std::string &track)
{
    file += "MTrk";
    // The chunk length counts the track's bytes alone, without the eight bytes of name and length
    // before them.
    putBigEndian(file, uint32_t(track.size()), 4);
    file += track;
}

bool writeBytes(const std::string &path, const std::string &bytes)
{
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts too, since buffered bytes may reach the file only then.
    return std::fclose(out) == 0 && written;
}

// 32 tracks of 3125 events each (notes on and off with running status, a few controllers and
// a tempo map in track 0): 100000 events in all, ending near tick 400000.
bool writeGeneratedFile(const std::string &path)
{
    std::string file = "MThd";
    // Header of six bytes: format 1 (tracks played together), the track count, and 480 ticks per
    // quarter note.
    putBigEndian(file, 6, 4);
    putBigEndian(file, 1, 2);
    putBigEndian(file, 32, 2);
    putBigEndian(file, 480, 2);
    // A fixed seed gives the same file on each start, so times of different starts compare the
    // same work. The unsigned arithmetic wraps by definition, and each draw is 15 bits, 0 to
    // 32767.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int t = 0; t < 32; ++t) {
        std::string track;
        const int channel = t % 16;
        // 3124 events and the end-of-track event make 3125 per track; times 32 tracks that is
        // 100000.
        for (int e = 0; e < 3124; ++e) {
            const uint32_t delta = next() % 240;
            putVarLen(track, delta);
            // Tempo events fall on even numbers and take the place of a note-on, while the
            // controllers at e % 40 == 1 fall on odd ones and replace a note-off. The event count
            // stays the same either way.
            if (t == 0 && e % 50 == 0) {
                const uint32_t tempo = 400000 + next() % 200000;
                track += "\xFF\x51\x03";
                putBigEndian(track, tempo, 3);
            } else if (e % 40 == 1) {
                track.push_back(char(0xB0 | channel));
                track.push_back(char(next() % 120));
                track.push_back(char(next() % 128));
            } else {
                track.push_back(char((e % 2 ? 0x80 : 0x90) | channel));
                track.push_back(char(36 + next() % 60));
                // A note-on gets velocity 1 to 126, never 0, because MIDI reads a note-on of
                // velocity 0 as a note-off.
                track.push_back(char(e % 2 ? 0 : 1 + next() % 126));
            }
        }
        putVarLen(track, 480);
        // The length is given because the event ends in a zero byte, which a plain C string would
        // drop.
        track += std::string("\xFF\x2F\x00", 3);
        appendTrack(file, track);
    }
    return writeBytes(path, file);
}

// 20000 tracks of one note each, at 20000 different ticks: the merge must not visit every
// track at every tick.
bool writeManyTracksFile(const std::string &path)
{
    // The header's track count has 16 bits, so this number must not exceed 65535.
    constexpr uint32_t kTracks = 20000;
    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 1, 2);
    putBigEndian(file, kTracks, 2);
    putBigEndian(file, 480, 2);
    for (uint32_t t = 0; t < kTracks; ++t) {
        std::string track;
        // The track number is the delta of its only note, so track 300 plays at tick 300, written
        // 82 2C.
        putVarLen(track, t);
        track.push_back(char(0x90 | (t % 16)));
        track.push_back(char(36 + t % 60));
        track.push_back(char(100));
        // The first zero is the delta of the end-of-track event. Without the explicit length the
        // string would stop there and add nothing.
        track += std::string("\x00\xFF\x2F\x00", 4);
        appendTrack(file, track);
    }
    return writeBytes(path, file);
}

// Callback for the reader's step calls; context is the long counter that describe hands over.
// Calls with another marker than 1 are left out of the count.
int countEvent(const unsigned char *, int, void *context, int marker)
{
    if (marker == 1)
        ++*static_cast<long *>(context);
    return 1;
}

// Tracks read and events handed over (what the conversion writes before its appended end).
void describe(const Input &input, int *tracks, long *events)
{
    *tracks = -1;
    *events = 0;
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    // When the file does not open, the caller sees -1 tracks and 0 events, and close is not
    // called.
    if (reader.ops.open(input.path.c_str(), &reader) != 0)
        return;
    *tracks = reader.trackCount;
    reader.ops.resume(&reader);
    // A step of zero ticks comes before the loop, to take what lies at the very start; the loop
    // then advances by the distance to the next event rather than tick by tick.
    reader.ops.step(&reader, 0, countEvent, events, 0);
    while (!reader.ops.isFinished(&reader))
        reader.ops.step(&reader, midiTicksToNextEvent(&reader), countEvent, events, 0);
    reader.ops.close(&reader);
}

// The steady clock does not jump when the system time is set, so a burst cannot come out negative
// or stretched.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kPairs = 7;
// Least length of a burst. It also goes to the peer script and into the closing text of the table,
// so a change here reaches all three.
constexpr double kBurstSeconds = 0.2;

// The mean time of one run of `work` over a burst of at least kBurstSeconds and kMinRuns runs
// (or `runs` when given); -1 never.
double burst(const std::function<void()> &work, int runs = 0)
{
    // A given run count switches the time limit off, so burst(work, 1) does exactly one run.
    const int least = runs > 0 ? runs : kMinRuns;
    const double seconds = runs > 0 ? 0.0 : kBurstSeconds;
    int done = 0;
    const auto start = std::chrono::steady_clock::now();
    // Both limits must be met. Work of 50 ms stops after five runs at about 0.25 s; work of 1 ms
    // goes on for about 200 runs until 0.2 s have passed.
    while (done < least || secondsSince(start) < seconds) {
        work();
        ++done;
    }
    // At least one run is done by now, so the division is defined.
    return secondsSince(start) / done;
}

// A file that cannot be opened gives the same empty string as an empty one. So main compares the
// outputs only after both converters have returned 0.
std::string readAll(const std::string &path)
{
    std::string bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0)
        bytes.append(block, n);
    std::fclose(f);
    return bytes;
}

// Used for the cleanup at the end of main. Inside the file loop a local string of the same name
// hides this function; both must spell the same path, or the file stays behind and rmdir fails.
std::string referenceOut(const std::string &dir)
{
    return dir + "/reference.mid";
}

// popen passes its command through a shell, so paths with spaces or special characters need
// quoting. Single quotes keep all but the quote itself, which is closed, escaped and reopened:
// it's becomes 'it'\''s'.
std::string shellQuote(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted.push_back(c);
    }
    return quoted + "'";
}

// Writes the script into the work folder, runs it and returns its output lines, one per input in
// the same order. The script times itself, so starting Python and importing mido are not in its
// numbers. The result is empty when the script cannot be written or the process gives no output.
std::vector<std::string> runPeer(const std::string &dir, const std::vector<Input> &inputs)
{
    const std::string script = dir + "/peer.py";
    FILE *file = std::fopen(script.c_str(), "w");
    if (!file)
        return {};
    std::fputs(kPeerScript, file);
    std::fclose(file);
    // An empty KW_PYTHON counts as not set.
    const char *python = std::getenv("KW_PYTHON");
    // The order must match the script's sys.argv: output file, seconds, runs, then the input
    // paths.
    std::string command = shellQuote(python && *python ? python : "/usr/bin/python3") + " " +
                          shellQuote(script) + " " + shellQuote(dir + "/peer-out.mid") + " " +
                          std::to_string(kBurstSeconds) + " " + std::to_string(kMinRuns);
    for (const Input &input : inputs)
        command += " " + shellQuote(input.path);
    std::vector<std::string> lines;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
    }
    // Waits for the peer to end, so that it does not run on into the next burst.
    pclose(pipe);
    return lines;
}

// Looks at the folder itself, not at its subfolders, and matches the ending in lower case only. A
// folder that cannot be opened gives an empty list.
std::vector<Input> largestFiles(const std::string &dir, size_t count)
{
    std::vector<Input> files;
    DIR *listing = opendir(dir.c_str());
    if (!listing)
        return files;
    while (dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // The length test comes first: it keeps size() - 4 from wrapping below zero, and it skips
        // a file named just ".mid".
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".mid") != 0)
            continue;
        Input input{dir + "/" + name, name, 0};
        struct stat info {};
        // stat follows links, so a link to a regular file counts, while a folder with a matching
        // name does not.
        if (stat(input.path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            input.size = long(info.st_size);
            files.push_back(input);
        }
    }
    closedir(listing);
    std::sort(files.begin(), files.end(),
              [](const Input &a, const Input &b) { return a.size > b.size; });
    // Only ever shortens the list; resizing a shorter one would add inputs without a path.
    if (files.size() > count)
        files.resize(count);
    return files;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string folder = KW_BENCH_MIDI_DIR;
    size_t fileCount = 6;
    for (int i = 1; i < argc; ++i) {
        // A last "--files" without a number fails this test and ends in the usage text with exit
        // code 2.
        if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            fileCount = size_t(std::atoi(argv[++i]));
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "Usage: bench-midi [MIDI_FOLDER] [--files N]\n");
            return 2;
        } else
            folder = argv[i];
    }
    // Outputs go to memory-backed storage where there is some, so that both sides measure the
    // conversion rather than the disk.
    struct stat shm {};
    std::string base = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm" : "/tmp";
    std::string dirTemplate = base + "/bench-midi-XXXXXX";
    // mkdtemp writes the chosen name over the XXXXXX, hence the pointer into the string's own
    // buffer.
    if (!mkdtemp(&dirTemplate[0])) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = dirTemplate.c_str();

    std::vector<Input> inputs = largestFiles(folder, fileCount);
    // Not an error: the two generated files are still measured.
    if (inputs.empty())
        std::fprintf(stderr, "bench-midi: no .mid files in %s\n", folder.c_str());
    Input generated{dir + "/generated-32x100000.mid", "generated-32x100000.mid", 0};
    if (!writeGeneratedFile(generated.path)) {
        std::fprintf(stderr, "bench-midi: cannot write %s\n", generated.path.c_str());
        return 1;
    }
    inputs.push_back(generated);
    Input manyTracks{dir + "/generated-20000x1.mid", "generated-20000x1.mid", 0};
    if (!writeManyTracksFile(manyTracks.path)) {
        std::fprintf(stderr, "bench-midi: cannot write %s\n", manyTracks.path.c_str());
        return 1;
    }
    inputs.push_back(manyTracks);

    // The converter's text-event lines go to standard output; keep them out of the table.
    std::fflush(stdout);
    // The order matters: the duplicate keeps the real output open for the table before stdout
    // itself is pointed at /dev/null. From here on, results must go to `table`.
    FILE *table = fdopen(dup(fileno(stdout)), "w");
    if (!table || !std::freopen("/dev/null", "w", stdout))
        return 1;

    std::fprintf(table, "%-38s %7s %6s %7s  %s\n", "file", "bytes", "tracks", "events",
                 "time / the other's time, median (min, max) of the pairs");
    std::fprintf(table, "load before: %s\n", loadAverage().c_str());
    for (size_t i = 0; i < inputs.size(); ++i) {
        struct stat info {};
        stat(inputs[i].path.c_str(), &info);
        int tracks;
        long events;
        describe(inputs[i], &tracks, &events);
        std::fprintf(table, "%-38s %7ld %6d %7ld\n", inputs[i].label.c_str(), long(info.st_size),
                     tracks, events);
        int code = 0;
        const std::string oursOut = dir + "/ours.mid";
        const std::string referenceOut = dir + "/reference.mid";
        // One run ahead of the pairs: its code decides whether the file is measured at all, and
        // its output is the one compared with the reference below.
        if (burst([&] { code = convertMidiToSingleTrack(inputs[i].path.c_str(), oursOut.c_str()); },
                  1) < 0 ||
            code != 0) {
            std::fprintf(table, "    not converted (code %d)\n", code);
            continue;
        }
        // The comparison is made once, before the timing; the runs inside the bursts do not look
        // at return codes.
        const int referenceCode = referenceConvert(inputs[i].path.c_str(), referenceOut.c_str());
        const bool same = referenceCode == 0 && readAll(oursOut) == readAll(referenceOut);

        // C reference: bursts of conversions in turns with ours.
        std::vector<double> againstC;
        // Keeps the last pair's time, so the milliseconds printed belong to that pair, while the
        // ratios cover all of them.
        double oursSeconds = 0;
        for (int pair = 0; pair < kPairs; ++pair) {
            const double a =
                burst([&] { convertMidiToSingleTrack(inputs[i].path.c_str(), oursOut.c_str()); });
            const double b =
                burst([&] { referenceConvert(inputs[i].path.c_str(), referenceOut.c_str()); });
            oursSeconds = a;
            // Our time over the reference's: 3 ms against 2 ms gives 1.5, and lower is better for
            // us.
            againstC.push_back(a / b);
        }
        std::fprintf(table, "    kitwright / C reference: %s, %s (kitwright %.3f ms, load %s)\n",
                     medianSummary(againstC, "no pairs").c_str(),
                     same ? "same bytes" : "OUTPUTS DIFFER", oursSeconds * 1e3,
                     loadAverage().c_str());

        // mido: each pair is a burst of ours, then the peer's process timing its own runs.
        std::vector<double> againstMido;
        std::string peerFailure;
        // The first failure ends the pairs for this file, and its reason is printed instead of a
        // ratio.
        for (int pair = 0; pair < kPairs && peerFailure.empty(); ++pair) {
            const double a =
                burst([&] { convertMidiToSingleTrack(inputs[i].path.c_str(), oursOut.c_str()); });
            const std::vector<std::string> peer = runPeer(dir, {inputs[i]});
            // A missing answer is put into the script's own FAIL form, so the checks below handle
            // both alike.
            const std::string line = peer.empty() ? "FAIL\tno answer from the peer" : peer[0];
            // The ratio made from `full` is the other way round from the one against C: 20 ms for
            // the peer over 1 ms for ours gives 20, and higher is better for us.
            double full = 0, merge = 0;
            int peerTracks = -1;
            // The line must begin with OK and a tab and hold all three numbers. Otherwise the text
            // after the first tab is the reason; without a tab, find's npos plus 1 wraps to 0 and
            // the whole line is used.
            if (line.rfind("OK\t", 0) != 0 ||
                std::sscanf(line.c_str() + 3, "%lf %lf %d", &full, &merge, &peerTracks) != 3)
                peerFailure = "peer fails: " + line.substr(line.find('\t') + 1);
            else if (peerTracks != tracks)
                // The peer merges another song (it takes the header's track count), so its time
                // says nothing about the same work.
                peerFailure = "peer reads " + std::to_string(peerTracks) + " of the " +
                              std::to_string(tracks) + " tracks: not compared";
            else
                againstMido.push_back(full / a);
        }
        if (peerFailure.empty())
            std::fprintf(table, "    mido full / kitwright: %s (load %s)\n",
                         medianSummary(againstMido, "no pairs").c_str(), loadAverage().c_str());
        else
            std::fprintf(table, "    mido: %s\n", peerFailure.c_str());
    }
    std::fprintf(
        table,
        "\nA pair: a burst of kitwright conversions (file to file: read, merge, write) of\n"
        "at least %.2f s and %d runs, then the same of the other; each side's time is the\n"
        "mean of its burst (mido: its own runs of MidiFile(path), merge_tracks and save,\n"
        "in a process of its own). %d pairs per file. Goals: kitwright / C reference at\n"
        "most 1.5 on files of 10000 events or more; mido full / kitwright at least 20.\n",
        kBurstSeconds, kMinRuns, kPairs);
    // rmdir removes only an empty folder, so each file made in it has to go first. The files of
    // the MIDI folder are left alone.
    std::remove(referenceOut(dir).c_str());
    std::fclose(table);
    std::remove((dir + "/ours.mid").c_str());
    std::remove((dir + "/peer-out.mid").c_str());
    std::remove((dir + "/peer.py").c_str());
    std::remove(generated.path.c_str());
    std::remove(manyTracks.path.c_str());
    rmdir(dir.c_str());
    // Differing outputs and peer failures show only in the table, not in the exit code.
    return 0;
}
