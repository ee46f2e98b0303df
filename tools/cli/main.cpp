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
    "  --help                     show this text\n"
    "\n"
    "In every command \"--\" ends the options, so that a file whose name begins with \"-\"\n"
    "can be named.\n"
    "\n"
    "Exit status: 0 success, 1 the input could not be used, 2 wrong usage.\n";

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
    if (command == QLatin1String("info"))
        return runInfoCommand(args);
    if (command == QLatin1String("midi"))
        return runMidiCommand(args);
    std::fprintf(stderr, "kitwright-cli: unknown command '%s'\n\n%s",
                 qPrintable(escapeControls(command)), kUsage);
    return 2;
}
