// kitwright-cli: the command-line companion of Kitwright, over the same core code.
#include "cliescape.h"
#include "commands.h"
#include "interruption.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

// One text serves two uses: standard output with status 0 when help is asked for, standard error
// with status 2 when the command is missing or unknown. Adjacent literals are joined as they
// stand, so a line ends only where \n is written; the "midi" example spans two literals but prints
// as one line.
static const char kUsage[] =
    "Usage: kitwright-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  info FILE.pcdx [--json]    show what a content file holds\n"
    "  midi IN.mid OUT.mid        rewrite a MIDI file as a single-track (format 0) file\n"
    "  midi --info IN.mid         show format, tracks, division, events and length\n"
    "  export FILE.pcdx DIR [--sounds] [--midi]\n"
    "                             write the stored sounds as WAV files and the stored MIDI\n"
    "                             files as .mid files into DIR (both kinds without a flag);\n"
    "                             one line per file written; -- ends the options\n"
    "  build [--jobs=N] BUILD.json OUT.pcdx\n"
    "                             generate a content file from a JSON description of its kits\n"
    "                             (replaces OUT only with a verified file; --jobs: sound\n"
    "                             conversions at a time, 0 = one per core)\n"
    "  verify FILE.pcdx           check that every chunk reads, the checksum sums to\n"
    "                             0xFFFFFFFF and all data lies inside the file\n"
    "  drumkit PATH [--json]      show the kit that a Hydrogen drumkit (drumkit.xml or\n"
    "                             .h2drumkit) or an SFZ kit makes: each instrument with its\n"
    "                             role, its sample and its input, and what was skipped\n"
    "  cache [--clear] [--limit=MIB]\n"
    "                             show where converted sounds are kept for the next build\n"
    "                             (~/.cache/kitwright/conversions) and how much they take;\n"
    "                             --clear empties it, --limit bounds it (2048 MiB at first)\n"
    "  --help                     show this text\n"
    "  --version                  show the version\n"
    "\n"
    "BUILD.json (paths relative to its folder):\n"
    "  {\"base\": \"old.pcdx\", \"imports\": [\"other.pcdx\"],\n"
    "   \"kits\": [{\"name\": \"Rock\", \"inputs\": {\n"
    "       \"1\": {\"sound1\": \"kick.wav\", \"sound2\": \"old.pcdx:U00002\", \"midi\": "
    "\"a.mid\"},\n"
    "       \"10\": {\"sound1\": {\"key\": \"clap.flac\", \"name\": \"Clap\"}}}}],\n"
    "   \"midiList\": [\"fill.mid\"],\n"
    "   \"prepare\": {\"trimStart\": true, \"thresholdDb\": -50, \"normalize\": true}}\n"
    "  base: its preset kits come first and it gives PARA and INTE; imports: further files\n"
    "  whose items keys may name; kits: the user kits, inputs 1 to 15 (MIDI on 1 to 9); a key\n"
    "  is a file path or a content file path + \":I\"/\":U\" + five digits; midiList: MIDI\n"
    "  files stored without a pad (after the stored MIDI files of the imports and base);\n"
    "  prepare: library sounds with the silence before the first sample at thresholdDb\n"
    "  (-90 to -10, default -50) cut but for 1 ms, and their peak normalised to -0.3 dBFS;\n"
    "  off when left out; a sound's reference object may hold its own.\n"
    "  A kit may say \"drumkit\": \"KIT.h2drumkit\" (or drumkit.xml, .sfz): its inputs are\n"
    "  filled by the drumkit command's placement, its name defaults to the drum kit's, and\n"
    "  \"inputs\" entries replace single inputs.\n"
    "\n"
    "Progress of build goes to standard error when it is a terminal.\n"
    "\n"
    "In every command \"--\" ends the options, so that a file whose name begins with \"-\"\n"
    "can be named.\n"
    "\n"
    "Exit status: 0 success, 1 the input could not be used or an output not written,\n"
    "2 wrong usage.\n";

// Takes the first argument as the command and passes the rest on; the subcommand's return value
// becomes the exit status. For "kitwright-cli info a.pcdx --json", command is "info" and
// runInfoCommand gets "a.pcdx" and "--json".
int main(int argc, char *argv[])
{
    // Must exist before arguments() is called below, and as a local of main it outlives whichever
    // command runs.
    QCoreApplication app(argc, argv);
    // SIGINT, SIGTERM and SIGHUP remove what a command is writing, and stop its children.
    endOnSignalsWithCleanup();
    // Element 0 is the program's own name, so mid(1) leaves only what the user typed, or an empty
    // list when that is nothing.
    QStringList args = app.arguments().mid(1);
    // This test has to come before takeFirst(), which needs a list that is not empty.
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Removes the name from args as well as returning it, so a subcommand sees only what follows
    // its name.
    const QString command = args.takeFirst();
    // Only the first argument is compared here: "info --help" goes to runInfoCommand with "--help"
    // in its list. Arguments after a leading --help are ignored.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // KW_VERSION has to be a string literal, because it is joined to its neighbours at compile
    // time.
    if (command == QLatin1String("--version")) {
        std::fputs("kitwright-cli " KW_VERSION "\n", stdout);
        return 0;
    }
    // Names must match exactly, including case, so "Info" falls through to the unknown command
    // message. A new subcommand needs a test here, a declaration in commands.h and an entry in
    // kUsage.
    if (command == QLatin1String("info"))
        return runInfoCommand(args);
    if (command == QLatin1String("midi"))
        return runMidiCommand(args);
    if (command == QLatin1String("export"))
        return runExportCommand(args);
    if (command == QLatin1String("build"))
        return runBuildCommand(args);
    if (command == QLatin1String("verify"))
        return runVerifyCommand(args);
    if (command == QLatin1String("drumkit"))
        return runDrumkitCommand(args);
    if (command == QLatin1String("cache"))
        return runCacheCommand(args);
    // Only the wording depends on the dash: "-x" is reported as an unknown option, "inof" as an
    // unknown command.
    const char *what = command.startsWith(QLatin1Char('-')) ? "option" : "command";
    // The pointer from qPrintable lasts until the end of this full expression, long enough for the
    // call but not to be stored. kUsage is passed as an argument, not as part of the format, so a
    // percent sign in it would print unchanged.
    std::fprintf(stderr, "kitwright-cli: unknown %s '%s'\n\n%s", what,
                 qPrintable(escapeControls(command)), kUsage);
    return 2;
}
