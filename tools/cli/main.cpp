// kitwright-cli: the command-line companion of Kitwright, over the same core code.
#include "cliescape.h"
#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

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
    "  --help                     show this text\n"
    "  --version                  show the version\n"
    "\n"
    "In every command \"--\" ends the options, so that a file whose name begins with \"-\"\n"
    "can be named.\n"
    "\n"
    "Exit status: 0 success, 1 the input could not be used or an output not written,\n"
    "2 wrong usage.\n";

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::fputs("kitwright-cli " KW_VERSION "\n", stdout);
        return 0;
    }
    if (command == QLatin1String("info"))
        return runInfoCommand(args);
    if (command == QLatin1String("midi"))
        return runMidiCommand(args);
    if (command == QLatin1String("export"))
        return runExportCommand(args);
    const char *what = command.startsWith(QLatin1Char('-')) ? "option" : "command";
    std::fprintf(stderr, "kitwright-cli: unknown %s '%s'\n\n%s", what,
                 qPrintable(escapeControls(command)), kUsage);
    return 2;
}
