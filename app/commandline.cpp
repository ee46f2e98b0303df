/*
 * Turns the argument list into a CommandLine value and acts on it, in two phases around the
 * creation of the application object. Parsing needs only the arguments, so main can call it first
 * and, for anything but Run, let finishCommandLine print and supply the exit status. With Run, the
 * collected files wait until the window exists and openCommandLineFiles queues their import.
 * Parsing stops at the first help, version or faulty option, so the order of the arguments decides
 * which of them wins.
 */
#include "commandline.h"

#include "drumkit.h"
#include "mainwindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

// Options that Qt's application objects take out of the command line themselves, with one or
// two dashes: those that take a value (given as the next argument or after "="), and flags.
const char *const kQtValueOptions[] = {"platform",
                                       "platformpluginpath",
                                       "platformtheme",
                                       "plugin",
                                       "qwindowgeometry",
                                       "geometry",
                                       "qwindowicon",
                                       "icon",
                                       "qwindowtitle",
                                       "title",
                                       "session",
                                       "style",
                                       "stylesheet",
                                       "display",
                                       "name",
                                       "visual"};
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "testability",
                                      "nograb",  "dograb",      "sync"};
const char *const kQtInlineOptions[] = {"qmljsdebugger"}; // only in the "=" form

// Compares whole names, case included, against the half-open range from begin to end; "Style"
// therefore does not match "style".
bool listed(const QString &name, const char *const *begin, const char *const *end)
{
    for (const char *const *option = begin; option != end; ++option) {
        if (name == QLatin1String(*option))
            return true;
    }
    return false;
}

// Deduces the length from the array itself, so a name added to one of the tables above needs no
// count changed. It works on real arrays only, not on pointers.
template <size_t N> bool listed(const QString &name, const char *const (&options)[N])
{
    return listed(name, options, options + N);
}

CommandLine failure(const QString &error)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Error;
    commandLine.error = error;
    return commandLine;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine commandLine;
    bool optionsEnded = false;
    // Index 0 is the program name. An empty list skips the loop and gives Run without files.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A lone "-" counts as a file name, not as an option. This test comes before the one for
        // "--", so a second "--" is taken as a file too.
        if (optionsEnded || argument == QLatin1String("-") ||
            !argument.startsWith(QLatin1Char('-'))) {
            // Made absolute here because main may hand the list to an instance already running,
            // whose working directory can be another one.
            commandLine.files << QFileInfo(argument).absoluteFilePath();
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // For "--platform=xcb" two dashes are dropped, "=" is found at position 8, and the name is
        // cut to "platform". For "-style" one dash is dropped and the name is kept whole.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const int equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue)
            name.truncate(equals);
        // Only the bare form asks for help: "--help=x" passes both this test and the next, matches
        // no table and ends as an unknown option.
        if (!inlineValue && (name == QLatin1String("h") || name == QLatin1String("help"))) {
            commandLine.action = CommandLine::Action::Help;
            return commandLine;
        }
        if (!inlineValue && (name == QLatin1String("v") || name == QLatin1String("version"))) {
            commandLine.action = CommandLine::Action::Version;
            return commandLine;
        }
        if (listed(name, kQtValueOptions)) {
            // Without "=" the next argument is skipped as the value, whatever it looks like: in
            // "-style --help" the help option is swallowed. If nothing follows, i reaches the size
            // of the list and the parse fails. The value itself is not kept, since the application
            // object reads it from argv.
            if (!inlineValue && ++i >= arguments.size())
                return failure(QStringLiteral("option '%1' needs a value").arg(argument));
            continue;
        }
        // The form has to fit the table: "-reverse=1" and a bare "-qmljsdebugger" both fall
        // through to the error.
        if ((!inlineValue && listed(name, kQtFlagOptions)) ||
            (inlineValue && listed(name, kQtInlineOptions)))
            continue;
        return failure(QStringLiteral("unknown option '%1'").arg(argument));
    }
    return commandLine;
}

// Reads argv directly, as QCoreApplication::arguments() needs an application object. argv is left
// unchanged, so QApplication still finds Qt's own options in it.
CommandLine parseCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parseCommandLine(arguments);
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Usage: kitwright [OPTION]... [FILE.pcdx]...\n"
        "Build the content file of an electronic percussion pad: kits, pads, sounds and MIDI\n"
        "patterns.\n"
        "\n"
        "Each FILE.pcdx is imported at start as the Import button imports it, with \"Preset Kit\"\n"
        "and \"User Kit\" checked.\n"
        "\n"
        "Options:\n"
        "  -h, --help       show this text and exit\n"
        "  -v, --version    show the version and exit\n"
        "  --               take every further argument as a file\n"
        "\n"
        "Qt's own options, such as -platform NAME or -style NAME, are accepted too.\n"
        "See also kitwright-cli(1) for the command-line tools.\n");
}

QString commandLineVersion()
{
    return QStringLiteral("kitwright " KW_VERSION "\n");
}

int finishCommandLine(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::Run:
        return 0;
    case CommandLine::Action::Help:
        // The temporary byte array lives until the end of the full statement, so the pointer stays
        // valid for the whole call.
        std::fputs(commandLineHelp().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(commandLineVersion().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        break;
    }
    std::fprintf(stderr, "kitwright: %s\nTry 'kitwright --help' for more information.\n",
                 commandLine.error.toLocal8Bit().constData());
    return 2;
}

void openCommandLineFiles(MainWindow &window, const QStringList &files)
{
    if (files.isEmpty())
        return;
    // The timer's context object covers a window that goes before the timer fires; this guarded
    // pointer covers one that goes while the loop is running, in which case the remaining files
    // are skipped.
    const QPointer<MainWindow> target(&window);
    // A zero timer fires only once events are processed, and main calls this before exec(). The
    // list is captured by value because the caller's reference may be gone by then.
    QTimer::singleShot(0, &window, [target, files] {
        for (const QString &file : files) {
            if (!target)
                continue;
            // Whatever is not recognised as a drum kit goes to the content import, files of an
            // unknown kind included.
            if (drumkitFormatOf(file) != DrumkitFormat::None)
                target->addDrumkit(file);
            else
                target->importContentFile(file);
        }
    });
}
