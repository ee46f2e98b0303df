// The command line of both programs: what kitwright makes of its arguments, the real programs'
// --help, --version and wrong options, and content files named on the command line opened in
// the real window, headless.
#include "clirun.h"
#include "commandline.h"
#include "contentfixture.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "scripteddialogs.h"
#include "testfiles.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Tests command-line handling at three levels: parseCommandLine() called directly, both programs
// run as child processes, and openCommandLineFiles() acting on a real MainWindow whose dialogs are
// scripted. initTestCase() has to run first, because it points the data folder and the current
// directory at home_, which the tests share and against which relative file names resolve. The
// window tests create their files with write(), get a window from openWindow() and then let the
// event loop do the import.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// One run of the kitwright program itself, without a display.
CliRun runProgram(const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited platform such as "offscreen" would let an application object start without a
    // display, and the test would no longer show that none is needed. Only the child's copy of the
    // environment changes.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return runExecutable(QStringLiteral(KW_PROGRAM_PATH), args, env);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void programOptions_data();
    void programOptions();
    void cliVersion();
    void filesOpenInTheWindow();
    void notAContentFileShowsTheImportMessage();

private:
    QString write(const QString &name, const QByteArray &bytes);
    std::unique_ptr<MainWindow> openWindow(ScriptedDialogs &dialogs);

    // Lives as long as the test object, so it outlasts the windows, which are local to the tests.
    QTemporaryDir home_;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(home_.isValid());
    // Set before any window exists, so that a data folder looked up through XDG is the temporary
    // one and not the user's. Child processes started later inherit it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    QVERIFY(QDir::setCurrent(home_.path()));
}

QString TestCommandLine::write(const QString &name, const QByteArray &bytes)
{
    const QString path = home_.filePath(name);
    // QVERIFY expands to a plain return, which a function with a result cannot use, so a failure
    // here aborts the whole run.
    if (!writeFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    // QFETCH and addColumn need the type known to Qt's meta-type system, hence the declaration at
    // the top.
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");
    using A = CommandLine::Action;
    // Asked of the process instead of taken from home_, since the two spellings may differ when
    // the temporary folder is reached through a link.
    const QString here = QDir::currentPath();

    QTest::newRow("nothing") << QStringList{} << A::Run << QStringList{} << QString();
    QTest::newRow("relative and absolute files")
        << QStringList{"a.pcdx", "/data/b.pcdx"} << A::Run
        << QStringList{here + "/a.pcdx", "/data/b.pcdx"} << QString();
    // Help wins although a file comes before it.
    QTest::newRow("--help") << QStringList{"a.pcdx", "--help"} << A::Help << QStringList{}
                            << QString();
    QTest::newRow("-h") << QStringList{"-h"} << A::Help << QStringList{} << QString();
    QTest::newRow("--version") << QStringList{"--version"} << A::Version << QStringList{}
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << A::Version << QStringList{} << QString();
    // Three shapes in one row: "-platform" takes the next argument as its value, "--style=fusion"
    // carries its own and "-reverse" has none. If the value were not skipped, "offscreen" would
    // turn up as a file.
    QTest::newRow("Qt's options with their values")
        << QStringList{"-platform", "offscreen", "--style=fusion", "-reverse", "x.pcdx"} << A::Run
        << QStringList{here + "/x.pcdx"} << QString();
    QTest::newRow("unknown option") << QStringList{"a.pcdx", "--bogus"} << A::Error << QStringList{}
                                    << QStringLiteral("unknown option '--bogus'");
    QTest::newRow("help with a value is unknown")
        << QStringList{"--help=yes"} << A::Error << QStringList{}
        << QStringLiteral("unknown option '--help=yes'");
    QTest::newRow("Qt option without its value")
        << QStringList{"-platform"} << A::Error << QStringList{}
        << QStringLiteral("option '-platform' needs a value");
    // The "--" itself is dropped, and what follows is made absolute like other file names.
    QTest::newRow("after --, dashes are files")
        << QStringList{"--", "--help", "-x.pcdx"} << A::Run
        << QStringList{here + "/--help", here + "/-x.pcdx"} << QString();
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(CommandLine::Action, action);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    // The parser expects the program name as the first element, which the rows leave out.
    const CommandLine line = parseCommandLine(QStringList{"kitwright"} + args);
    QCOMPARE(line.action, action);
    // For the other actions the file list is not checked, so the empty lists in those rows are
    // only placeholders.
    if (action == CommandLine::Action::Run)
        QCOMPARE(line.files, files);
    QCOMPARE(line.error, error);
}

void TestCommandLine::programOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("kitwright " KW_VERSION "\n") << QString();
    // The expected text comes from the same function linked into the test, so this row checks that
    // the program prints it in full, not its wording.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << commandLineHelp() << QString();
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate", "a.pcdx"} << 2 << QString()
        << QStringLiteral("kitwright: unknown option '--frobnicate'\n"
                          "Try 'kitwright --help' for more information.\n");
}

// Answered without a display: the application object is not made for these.
void TestCommandLine::programOptions()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun run = runProgram(args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

void TestCommandLine::cliVersion()
{
    const CliRun version = runCli({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QStringLiteral("kitwright-cli " KW_VERSION "\n"));
    const CliRun help = runCli({QStringLiteral("--help")});
    QVERIFY(help.out.contains(QStringLiteral("--version")));
    const CliRun unknown = runCli({QStringLiteral("--frobnicate")});
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY(unknown.err.startsWith(QStringLiteral("kitwright-cli: unknown option '--frobnicate'")));
}

// The window keeps working with the dialogs passed in, so callers declare them before the window;
// locals are destroyed in reverse order, and the window goes first.
std::unique_ptr<MainWindow> TestCommandLine::openWindow(ScriptedDialogs &dialogs)
{
    // Each window starts with "NewKit", whatever an earlier one kept.
    QFile::remove(libraryFilePath(QStringLiteral("kitstate.json")));
    auto window = std::make_unique<MainWindow>(nullptr, &dialogs);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the window was not shown");
    // Calls recorded during start-up are dropped, so the tests count only what their own files
    // cause.
    dialogs.calls.clear();
    return window;
}

void TestCommandLine::filesOpenInTheWindow()
{
    const QString first = write(QStringLiteral("first.pcdx"), fixture::sampleFile().build());
    fixture::File other = fixture::sampleFile();
    // In the sample file kits[0] is the preset kit and kits[1] the user kit, so the new name tells
    // the two files' user kits apart.
    other.kits[1].name = "Other Kit";
    const QString second = write(QStringLiteral("second.pcdx"), other.build());
    ScriptedDialogs dialogs;
    auto window = openWindow(dialogs);

    // One name is relative and one absolute; both must reach the window as absolute paths.
    const CommandLine line =
        parseCommandLine({QStringLiteral("kitwright"), QStringLiteral("first.pcdx"), second});
    openCommandLineFiles(*window, line.files);
    // Nothing happens before the event loop runs, so the window is up first.
    QCOMPARE(window->importedContents().size(), 0);
    // Runs the event loop until both imports are done or the wait times out.
    QTRY_COMPARE(window->importedContents().size(), 2);

    QCOMPARE(dialogs.calls.size(), 0);
    QCOMPARE(window->importedContents()[0].path, QDir::toNativeSeparators(first));
    // The last file named becomes the base content, while both stay in the imported list.
    QCOMPARE(window->baseContentPath(), QDir::toNativeSeparators(second));
    QStringList groups;
    for (int r = 0; r < window->soundModel->rowCount(); ++r)
        groups << window->soundModel->item(r)->text();
    // Both files hold internal sound names, but only the base file contributes a preset group;
    // user sounds are kept from both.
    QCOMPARE(groups, (QStringList{"second Preset Sound", "second User Sound", "first User Sound"}));
    // Each file brings one preset kit, so 1 instead of 2 shows that the presets are not added up.
    QCOMPARE(window->presetKits().size(), 1);
    QStringList userKits;
    for (const KitRecord &kit : window->userKits())
        userKits << kit.name;
    // The window's own starting kit comes first, then the user kits in the order of the command
    // line.
    QCOMPARE(userKits, (QStringList{"NewKit", "My Kit", "Other Kit"}));
}

void TestCommandLine::notAContentFileShowsTheImportMessage()
{
    // The name ends like a content file's, so it is the content that has to be refused.
    const QString path = write(QStringLiteral("notes.pcdx"), "just some text");
    ScriptedDialogs dialogs;
    auto window = openWindow(dialogs);
    openCommandLineFiles(*window, {path});
    QTRY_COMPARE(dialogs.calls.size(), 1);
    QCOMPARE(dialogs.calls[0].kind, QStringLiteral("warning"));
    QCOMPARE(dialogs.calls[0].title, QStringLiteral("Error"));
    QCOMPARE(dialogs.calls[0].text, QDir::toNativeSeparators(path) + ":Invalid data file!");
    // A refused file must leave no trace, neither in the imported list nor as a sound group.
    QCOMPARE(window->importedContents().size(), 0);
    QCOMPARE(window->soundModel->rowCount(), 0);
}

// Supplies main() and the application object that the window tests need.
QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
