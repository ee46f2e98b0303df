// Times the single-track conversion of the largest files of a MIDI folder, of a generated
// 32-track file with 100000 events and of a generated file of 20000 one-note tracks, and the same
// work done by python3-mido (load, merge_tracks, save) in the same run, and prints the ratio where
// both read the same tracks.
//
//   bench-midi [MIDI_FOLDER] [--files N]
//
// The peer runs under /usr/bin/python3 (Debian's, where python3-mido lives) unless KW_PYTHON
// names another interpreter.
#include "midiconvert.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kMinSeconds = 1.0; // each side repeats its work for at least this long
constexpr int kMinRuns = 5;

struct Input {
    std::string path;
    std::string label;
    long size = 0;
};

// The peer: per file, the best time of load + merge + save and of merge + save alone.
const char kPeerScript[] = R"PY(
import sys, time, mido
out, seconds, runs = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
def convert(mid):
    merged = mido.MidiFile(type=0, ticks_per_beat=mid.ticks_per_beat)
    merged.tracks.append(mido.merge_tracks(mid.tracks))
    merged.save(out)
def measure(path):
    mid = mido.MidiFile(path)
    best_full = best_merge = float("inf")
    n, start = 0, time.perf_counter()
    while n < runs or time.perf_counter() - start < seconds:
        t0 = time.perf_counter()
        convert(mido.MidiFile(path))
        best_full = min(best_full, time.perf_counter() - t0)
        t0 = time.perf_counter()
        convert(mid)
        best_merge = min(best_merge, time.perf_counter() - t0)
        n += 1
    return best_full, best_merge, len(mid.tracks)
for path in sys.argv[4:]:
    try:
        print("OK\t%.9f\t%.9f\t%d" % measure(path), flush=True)
    except Exception as e:
        print("FAIL\t%s: %s" % (type(e).__name__, str(e).replace("\t", " ")), flush=True)
)PY";

void putBigEndian(std::string &out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

void putVarLen(std::string &out, uint32_t value)
{
    char groups[5];
    int count = 0;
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
    putBigEndian(file, uint32_t(track.size()), 4);
    file += track;
}

bool writeBytes(const std::string &path, const std::string &bytes)
{
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

// 32 tracks of 3125 events each (notes on and off with running status, a few controllers and
// a tempo map in track 0): 100000 events in all, ending near tick 400000.
bool writeGeneratedFile(const std::string &path)
{
    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 1, 2);
    putBigEndian(file, 32, 2);
    putBigEndian(file, 480, 2);
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int t = 0; t < 32; ++t) {
        std::string track;
        const int channel = t % 16;
        for (int e = 0; e < 3124; ++e) {
            const uint32_t delta = next() % 240;
            putVarLen(track, delta);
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
                track.push_back(char(e % 2 ? 0 : 1 + next() % 126));
            }
        }
        putVarLen(track, 480);
        track += std::string("\xFF\x2F\x00", 3);
        appendTrack(file, track);
    }
    return writeBytes(path, file);
}

// 20000 tracks of one note each, at 20000 different ticks: the merge must not visit every
// track at every tick.
bool writeManyTracksFile(const std::string &path)
{
    constexpr uint32_t kTracks = 20000;
    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 1, 2);
    putBigEndian(file, kTracks, 2);
    putBigEndian(file, 480, 2);
    for (uint32_t t = 0; t < kTracks; ++t) {
        std::string track;
        putVarLen(track, t);
        track.push_back(char(0x90 | (t % 16)));
        track.push_back(char(36 + t % 60));
        track.push_back(char(100));
        track += std::string("\x00\xFF\x2F\x00", 4);
        appendTrack(file, track);
    }
    return writeBytes(path, file);
}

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
    if (reader.ops.open(input.path.c_str(), &reader) != 0)
        return;
    *tracks = reader.trackCount;
    reader.ops.resume(&reader);
    reader.ops.step(&reader, 0, countEvent, events, 0);
    while (!reader.ops.isFinished(&reader))
        reader.ops.step(&reader, midiTicksToNextEvent(&reader), countEvent, events, 0);
    reader.ops.close(&reader);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best time of one conversion, or a negative value with the result code when it fails.
double timeOurs(const Input &input, const std::string &output, int *code)
{
    double best = 1e30;
    int runs = 0;
    const auto start = std::chrono::steady_clock::now();
    while (runs < kMinRuns || secondsSince(start) < kMinSeconds) {
        const auto t0 = std::chrono::steady_clock::now();
        *code = convertMidiToSingleTrack(input.path.c_str(), output.c_str());
        const double elapsed = secondsSince(t0);
        if (*code != 0)
            return -1.0;
        best = std::min(best, elapsed);
        ++runs;
    }
    return best;
}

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

std::vector<std::string> runPeer(const std::string &dir, const std::vector<Input> &inputs)
{
    const std::string script = dir + "/peer.py";
    FILE *file = std::fopen(script.c_str(), "w");
    if (!file)
        return {};
    std::fputs(kPeerScript, file);
    std::fclose(file);
    const char *python = std::getenv("KW_PYTHON");
    std::string command = shellQuote(python && *python ? python : "/usr/bin/python3") + " " +
                          shellQuote(script) + " " + shellQuote(dir + "/peer-out.mid") + " " +
                          std::to_string(kMinSeconds) + " " + std::to_string(kMinRuns);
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
    pclose(pipe);
    return lines;
}

std::vector<Input> largestFiles(const std::string &dir, size_t count)
{
    std::vector<Input> files;
    DIR *listing = opendir(dir.c_str());
    if (!listing)
        return files;
    while (dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".mid") != 0)
            continue;
        Input input{dir + "/" + name, name, 0};
        struct stat info {};
        if (stat(input.path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            input.size = long(info.st_size);
            files.push_back(input);
        }
    }
    closedir(listing);
    std::sort(files.begin(), files.end(),
              [](const Input &a, const Input &b) { return a.size > b.size; });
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
    if (!mkdtemp(&dirTemplate[0])) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = dirTemplate.c_str();

    std::vector<Input> inputs = largestFiles(folder, fileCount);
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
    FILE *table = fdopen(dup(fileno(stdout)), "w");
    if (!table || !std::freopen("/dev/null", "w", stdout))
        return 1;

    std::vector<double> ours(inputs.size());
    std::vector<int> codes(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        ours[i] = timeOurs(inputs[i], dir + "/ours.mid", &codes[i]);
    const std::vector<std::string> peer = runPeer(dir, inputs);

    std::fprintf(table, "%-38s %7s %6s %7s %11s %13s %8s %12s %8s\n", "file", "bytes", "tracks",
                 "events", "kitwright", "mido full", "ratio", "mido merge", "ratio");
    int compared = 0;
    std::string missed;
    for (size_t i = 0; i < inputs.size(); ++i) {
        struct stat info {};
        stat(inputs[i].path.c_str(), &info);
        int tracks;
        long events;
        describe(inputs[i], &tracks, &events);
        std::fprintf(table, "%-38s %7ld %6d %7ld ", inputs[i].label.c_str(), long(info.st_size),
                     tracks, events);
        if (ours[i] < 0) {
            std::fprintf(table, "not converted (code %d)\n", codes[i]);
            continue;
        }
        std::fprintf(table, "%9.3fms ", ours[i] * 1e3);
        const std::string line = i < peer.size() ? peer[i] : "FAIL\tno answer from the peer";
        double full = 0, merge = 0;
        int peerTracks = -1;
        const bool peerRead =
            line.rfind("OK\t", 0) == 0 &&
            std::sscanf(line.c_str() + 3, "%lf %lf %d", &full, &merge, &peerTracks) == 3;
        if (peerRead && peerTracks != tracks) {
            // The peer merges another song (it takes the header's track count), so its time
            // says nothing about the same work.
            std::fprintf(table, "peer reads %d of the %d tracks: not compared\n", peerTracks,
                         tracks);
        } else if (peerRead) {
            const double ratio = full / ours[i];
            ++compared;
            if (ratio < 20.0)
                missed += " " + inputs[i].label;
            std::fprintf(table, "%11.3fms %7.1fx %10.3fms %7.1fx\n", full * 1e3, ratio, merge * 1e3,
                         merge / ours[i]);
        } else {
            std::fprintf(table, "peer fails: %s\n", line.substr(line.find('\t') + 1).c_str());
        }
    }
    std::fprintf(table,
                 "\nkitwright: best of >= %d conversions file to file (read, merge, write);\n"
                 "mido full: best of >= %d runs of MidiFile(path), merge_tracks and save;\n"
                 "mido merge: merge_tracks and save of the already loaded file.\n"
                 "Goal, kitwright at least 20 times faster than mido full: met on %d of %d files "
                 "that both read alike%s%s\n",
                 kMinRuns, kMinRuns, compared - int(std::count(missed.begin(), missed.end(), ' ')),
                 compared, missed.empty() ? "" : "; not met on:", missed.c_str());
    std::fclose(table);
    std::remove((dir + "/ours.mid").c_str());
    std::remove((dir + "/peer-out.mid").c_str());
    std::remove((dir + "/peer.py").c_str());
    std::remove(generated.path.c_str());
    std::remove(manyTracks.path.c_str());
    rmdir(dir.c_str());
    return 0;
}
