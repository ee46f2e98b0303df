#ifndef KITWRIGHT_COMMANDLINE_H
#define KITWRIGHT_COMMANDLINE_H

// The program's command line: content files to import at start, --help and --version. It is
// read before the application object exists, so that --help, --version and a wrong option are
// answered without a display; Qt's own options (-platform, -style, ...) are let through.

#include <QString>
#include <QStringList>

class MainWindow;

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QStringList files; // absolute paths, in the order given
    QString error;     // for Action::Error: what was wrong
};

// arguments: the program's arguments, the program name first.
CommandLine parseCommandLine(const QStringList &arguments);
CommandLine parseCommandLine(int argc, char **argv);

// The text of --help and of --version.
QString commandLineHelp();
QString commandLineVersion();

// Prints what an action other than Run asks for (help and version on standard output, an error
// on standard error) and returns the exit status: 0, or 2 for a wrong command line.
int finishCommandLine(const CommandLine &commandLine);

// Imports the files into the window once the event loop runs, one after the other, as the
// Import button does, so that their messages show over the window.
void openCommandLineFiles(MainWindow &window, const QStringList &files);

#endif
