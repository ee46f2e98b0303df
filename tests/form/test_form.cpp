// The main window's form and the two translation catalogues: the .ts sources as XML, the
// compiled catalogues in the resources, and the form's texts through them. The widget table is
// checked on the real window; the texts on the form alone, retranslated under each catalogue.
#include "mainwindow.h"
#include "mytreeview.h"
#include "scripteddialogs.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

#include <algorithm>

namespace {

// The translation context the tests pass to translate(), and the single context name that
// catalogueSources() requires in the .ts files. It has to match them exactly, since a QTranslator
// asked under another context finds nothing and returns an empty string.
const char *const context = "MainWindow";
// Resource paths of the compiled catalogues. localeChoosesCatalogue() compares them as strings
// with what catalogueForLocale() returns, and compiledCatalogues() compares its path with this one
// to pick the expected number of answers, so a changed resource prefix must be followed here.
const QString cnCatalogue = QStringLiteral(":/new/prefix1/cn.qm");
const QString enCatalogue = QStringLiteral(":/new/prefix1/en.qm");

// One message element of a .ts file, with its texts as the XML parser gives them. The member order
// matters: readTs() fills the struct by position.
struct Message {
    QString source;
    QString translation;
    // True for a translation marked type="unfinished". A missing attribute or another value leaves
    // it false, so the tests then treat the message as finished.
    bool unfinished = false;
};

// The parsed form of one .ts file. Messages of all contexts go into one flat vector and don't
// record where they came from, which is enough while catalogueSources() holds each file to a
// single context.
struct Catalogue {
    QStringList contexts;
    QVector<Message> messages;
};

// Parses a .ts file in document order. A file that can't be opened or parsed yields an empty
// catalogue instead of a test failure, so a caller that loops over the messages must also check a
// count or a list afterwards; otherwise its loop would run zero times and pass.
Catalogue readTs(const QString &fileName)
{
    Catalogue result;
    // The macro must expand to a quoted string: it is joined to the "/" as adjacent literals at
    // compile time, giving an absolute or relative folder that the file name is then appended to.
    QFile file(QStringLiteral(KW_TRANSLATIONS_DIR "/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return result;
    const QDomNodeList contexts =
        doc.documentElement().elementsByTagName(QStringLiteral("context"));
    for (int c = 0; c < contexts.size(); ++c) {
        const QDomElement ctx = contexts.at(c).toElement();
        result.contexts << ctx.firstChildElement(QStringLiteral("name")).text();
        // Asked of the context element and not of the document, so a second context would not
        // collect the messages of the first again.
        const QDomNodeList messages = ctx.elementsByTagName(QStringLiteral("message"));
        for (int m = 0; m < messages.size(); ++m) {
            const QDomElement msg = messages.at(m).toElement();
            // A message without a translation child gives a null element here. Its text and its
            // type attribute are then empty, so the message is recorded as finished with an empty
            // translation, which chineseCatalogue() rejects for any source but the window title.
            const QDomElement tr = msg.firstChildElement(QStringLiteral("translation"));
            result.messages.append(
                {msg.firstChildElement(QStringLiteral("source")).text(), tr.text(),
                 tr.attribute(QStringLiteral("type")) == QLatin1String("unfinished")});
        }
    }
    return result;
}

// Keeps order and duplicates as they stand in the file. catalogueSources() relies on both: it
// checks the sorting by position and finds duplicates by comparing the list's size with that of a
// set.
QStringList sourcesOf(const Catalogue &catalogue)
{
    QStringList sources;
    for (const Message &m : catalogue.messages)
        sources << m.source;
    return sources;
}

// The sources of both catalogues, in catalogue order, exactly as the window's code passes them.
const QStringList &catalogueSourceList()
{
    // The order is part of the test, because catalogueSourceTexts() compares by index. The entries
    // up to "warning" are the 129 that catalogueSources() expects sorted by UTF-16 code unit,
    // where capitals precede small letters and '!' precedes ','. A new text therefore goes after
    // them, at the same position here and in both .ts files.
    static const QStringList list = {
        QStringLiteral(" is successfully exported."),
        QStringLiteral(" midi file already exists on the computer"),
        QStringLiteral(" sound file already exists on the computer"),
        QStringLiteral("%1 midi not found."),
        QStringLiteral("%1 sound not found."),
        QStringLiteral("Add new midi group"),
        QStringLiteral("Add new midi/pcdx files"),
        QStringLiteral("Add new sound group"),
        QStringLiteral("Add new sound/pcdx files"),
        QStringLiteral("Are you sure to Delete?"),
        QStringLiteral("Are you sure to delete it?"),
        QStringLiteral("Can't open this file!"),
        QStringLiteral("Choose a group to add midi"),
        QStringLiteral("Choose a group to add sound"),
        QStringLiteral("Choose no file and the midi group will be deleted!"),
        QStringLiteral("Choose no file and the sound group will be delete!"),
        QStringLiteral("Choose no file!"),
        QStringLiteral("Choose no group"),
        QStringLiteral("Clear All"),
        QStringLiteral("Create a new group"),
        QStringLiteral("Create a new kit"),
        QStringLiteral("Create new group"),
        QStringLiteral("Delete"),
        QStringLiteral("Delete Kit"),
        QStringLiteral("Delete MIDI"),
        QStringLiteral("Delete Sound"),
        QStringLiteral("Deleting pcdx file is not supported!"),
        QStringLiteral("Don't create the same group name"),
        QStringLiteral("Don't create the same group name "),
        QStringLiteral("Done"),
        QStringLiteral("Error"),
        QStringLiteral("Error converting MIDI!"),
        QStringLiteral("Error opening MIDI file!"),
        QStringLiteral("Error writing MIDI file!"),
        QStringLiteral("Export"),
        QStringLiteral("Exporting preset midi is not supported!"),
        QStringLiteral("Exporting preset sound is not supported!"),
        QStringLiteral("Failed to create temporary directory!"),
        QStringLiteral("Failed to get MIDI list!"),
        QStringLiteral("Failed to get sound list!"),
        QStringLiteral("Failed to open file!"),
        QStringLiteral("Failed to read the file"),
        QStringLiteral("Failed to write MIDI data!"),
        QStringLiteral("Failed to write sound data!"),
        QStringLiteral("Failed to write the file"),
        QStringLiteral("File"),
        QStringLiteral("File data error!"),
        QStringLiteral("File is being generated..."),
        QStringLiteral("File location:"),
        QStringLiteral("File not found:"),
        QStringLiteral("Find Next"),
        QStringLiteral("Find Previous"),
        QStringLiteral("Group name can't be blank"),
        QStringLiteral("Group name can't be blank!"),
        QStringLiteral(
            "If you want to view the file information,import the file after generating."),
        QStringLiteral("Import"),
        QStringLiteral("Information"),
        QStringLiteral("Invalid data file!"),
        QStringLiteral(
            "It is detected that the number of files with the same name has exceeded 100, "
            "and the exceeding part will not be exported"),
        QStringLiteral("Kit List"),
        QStringLiteral("Kit Name"),
        QStringLiteral("Kit No."),
        QStringLiteral("Kit name can't be blank!"),
        QStringLiteral("MIDI List"),
        QStringLiteral("MIDI format error!"),
        QStringLiteral("MIDI name can't be blank!"),
        QStringLiteral("MainWindow"),
        QStringLiteral("Missing some files for the program!"),
        QStringLiteral("Move Down"),
        QStringLiteral("Move Up"),
        QStringLiteral("Name"),
        QStringLiteral(
            "Name of the import file and output file cannot be same, please modify the file "
            "name and import again."),
        QStringLiteral("New Kit"),
        QStringLiteral("New group name can't be blank"),
        QStringLiteral("New kit can't be blank"),
        QStringLiteral("No drum kit is set!"),
        QStringLiteral("Only the user drum kit can be deleted!"),
        QStringLiteral("Only the user drum kit can be moved!"),
        QStringLiteral(
            "Only the user drum kit can be moved, please select from the user drum kits!"),
        QStringLiteral("Only the user midi can be obtained."),
        QStringLiteral("Only the user sound can be obtained."),
        QStringLiteral("Output"),
        QStringLiteral("Pause"),
        QStringLiteral("Play"),
        QStringLiteral("Play error!"),
        QStringLiteral("Play preset sound is not supported!"),
        QStringLiteral("Please enter name for new group."),
        QStringLiteral("Please enter name for the group"),
        QStringLiteral("Please select the object to delete"),
        QStringLiteral("Please use new pushbutton to create a new group"),
        QStringLiteral("Please wait..."),
        QStringLiteral("Preset Kit"),
        QStringLiteral("Press Enter key to search"),
        QStringLiteral("Select file to add"),
        QStringLiteral("Select file to import"),
        QStringLiteral("Some files already exist. Do you want to add duplicate files?"),
        QStringLiteral("Sound List"),
        QStringLiteral("Sound name can't be blank!"),
        QStringLiteral("Stop"),
        QStringLiteral("Switch to Midi List"),
        QStringLiteral("Switch to Sound List"),
        QStringLiteral("The MIDI name must begin and end with an alphanumeric character and can be "
                       "interspersed with an alphanumeric character, a space, and the following "
                       "symbols:"),
        QStringLiteral("The export of midi group is not supported,"),
        QStringLiteral("The export of sound group is not supported,"),
        QStringLiteral("The file has been generated:"),
        QStringLiteral("The group already exists,please recreate a new group."),
        QStringLiteral("The index does not exist!"),
        QStringLiteral("The index is not exist!"),
        QStringLiteral(
            "The kit name must begin and end with an alphanumeric character \r\n and can be "
            "interspersed with an alphanumeric character, a space,\r\n and the following "
            "symbols:"),
        QStringLiteral("The kit name must begin and end with an alphanumeric character and can be "
                       "interspersed with an alphanumeric character, a space, and the following "
                       "symbols:"),
        QStringLiteral("The maximum number of MIDI name's character can't exceed 10!"),
        QStringLiteral("The maximum number of kit name's character can't exceed 13!"),
        QStringLiteral("The maximum number of sound name's character can't exceed 16!"),
        QStringLiteral("The number of MIDI file is exceeded 100!"),
        QStringLiteral(
            "The number of drum kits has reached its maximum. If you want to generate new "
            "drum kit, please delete some user drum kits!"),
        QStringLiteral(
            "The number of drum kits has reached its maximum. Please delete some of user "
            "drum kits!"),
        QStringLiteral("The output file is not set."),
        QStringLiteral("The output file path is not set."),
        QStringLiteral(
            "The sound name must begin and end with an alphanumeric character and can be "
            "interspersed with an alphanumeric character, a space, and the following "
            "symbols:"),
        QStringLiteral("The valid data is greater than 32M bytes!"),
        QStringLiteral("Tip"),
        QStringLiteral("User Kit"),
        QStringLiteral("Warning"),
        QStringLiteral("Wrong data in file") + QChar(0xFF1A),
        QStringLiteral("but this will not affect the midi export."),
        QStringLiteral("but this will not affect the sound export."),
        QStringLiteral("pcdx file error!"),
        QStringLiteral("pcdx files(*.pcdx)"),
        QStringLiteral("warning"),
        // Added after the first catalogue, at its end: the library files.
        QStringLiteral("%1 (line %2, column %3)"),
        QStringLiteral("The text is not valid %1."),
        QStringLiteral("The encoding %1 is not supported."),
        QStringLiteral("The root element is not \"groups\"."),
        QStringLiteral("The written list could not be read back (%1); the previous file is kept."),
        QStringLiteral("The written list reads back differently; the previous file is kept."),
        QStringLiteral("The folder %1 could not be created."),
        QStringLiteral("Too many unreadable copies of the file are kept beside it."),
        QStringLiteral("The library file %1 cannot be read: %2\r\nIt has been moved to %3, and the "
                       "list starts empty."),
        QStringLiteral(
            "The library file %1 cannot be read: %2\r\nIt could not be moved aside (%3). The list "
            "starts empty, and the file is moved aside before the list is saved."),
        QStringLiteral("This group shows the items of a content file and is not saved. Please "
                       "choose a group of your own to add files to."),
        QStringLiteral("The unreadable file could not be moved aside (%1)."),
        QStringLiteral("The library could not be saved:\r\n%1\r\nTry again, or close without "
                       "saving the library?"),
        // The generation.
        QStringLiteral("A content file holds at most 50 drum kits. Please delete some drum kits!"),
        QStringLiteral(
            "The number of sounds is more than 1200! Please remove some sounds from the pads."),
        QStringLiteral(
            "The content file would be larger than 4 GB. Please use fewer or shorter sounds!"),
        QStringLiteral("Failed to write file!"),
        QStringLiteral("The new file failed its check:"),
        QStringLiteral("Failed to replace the file! The new file is kept as:"),
        QStringLiteral("These names hold characters the pad may not show:"),
        // Writing files.
        QStringLiteral("The sound is too long for a WAV file!"),
        QStringLiteral("The converted data does not end on a whole sample!"),
        QStringLiteral("The file has been replaced, but"),
        // Paths that a library list cannot hold.
        QStringLiteral("The file is not added: its path holds the character %1, which the library "
                       "list cannot hold (XML 1.0 does not allow it)."),
        QStringLiteral("The path %1 holds the character %2, which XML 1.0 cannot hold; the "
                       "previous file is kept."),
        // Drum kits.
        QStringLiteral("Drum kit"),
        QStringLiteral("Reading the drum kit..."),
        QStringLiteral("These instruments were left out:"),
        QStringLiteral("Make a kit from \"%1\"?"),
        // The window's habits.
        QStringLiteral("not found"),
        QStringLiteral("%1 of %2"),
        QStringLiteral("Search"),
        QStringLiteral("Rename Kit"),
        QStringLiteral("Recent Files"),
        // Sounds made ready for a pad.
        QStringLiteral("%1 s (never reaches %2 dBFS: kept whole)"),
        QStringLiteral("%1 s (%2 s of silence trimmed)"),
        QStringLiteral("%1 s"),
        QStringLiteral("Prepare sounds…"),
        QStringLiteral("The groups' own settings are not used."),
        QStringLiteral("The file was moved to %1."),
        QStringLiteral("Prepare sounds"),
        QStringLiteral("Every sound of the library"),
        QStringLiteral("Own settings for the group \"%1\""),
        QStringLiteral("Trim the silence before the hit"),
        QStringLiteral("The hit starts at"),
        QStringLiteral("Normalise the peak to -0.3 dBFS"),
        // A second start with the same data folder.
        QStringLiteral("Kitwright is already running."),
        // A content file replaced after it was imported.
        QStringLiteral("The file has changed since it was imported. Please import it again."),
        // Texts that were shown in English in every language.
        QStringLiteral("Sound"),
        QStringLiteral("Midi"),
        QStringLiteral("add sound group"),
        QStringLiteral("delet sound group/sound"),
        QStringLiteral("export sound"),
        QStringLiteral("add midi group"),
        QStringLiteral("delete midi group/midi"),
        QStringLiteral("export midi"),
        QStringLiteral("None"),
        QStringLiteral("All sound files(*.wav *.ape *.flac *.mp3 *.wma *.aac *.aa3 *.ogg "
                       "drumkit.xml *.h2drumkit *.sfz *.pcdx);;Sound Files(*.wav *.ape *.flac);;"
                       "Sound Files(*.mp3 *.wma *.aac *.aa3 *.ogg);;Drum kits(drumkit.xml "
                       "*.h2drumkit *.sfz);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)"),
        QStringLiteral("Midi Files(*.mid);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)"),
        QStringLiteral("Percussion Pad Data Files(*.pcdx)"),
        QStringLiteral(" Preset Sound"),
        QStringLiteral(" Preset MIDI"),
        QStringLiteral(" User Sound"),
        QStringLiteral(" User MIDI"),
        // The outline of the previewed sound.
        QStringLiteral("Click to play from here"),
        QStringLiteral("Song1"),
        // Kits kept between runs.
        QStringLiteral("The kits could not be saved:\r\n%1"),
        QStringLiteral("The kit file %1 cannot be read: %2\r\nIt could not be moved aside (%3). "
                       "The kits start with \"NewKit\" and are not kept in this run."),
        QStringLiteral("The kit file %1 cannot be read: %2\r\nIt has been moved to %3, and the "
                       "kits start with \"NewKit\"."),
        QStringLiteral("These content files are gone or have changed since the last run:"),
        QStringLiteral("The inputs that used them have been emptied:"),
        QStringLiteral("User kit %1 \"%2\", input %3"),
        QStringLiteral("Preset kit %1 \"%2\", input %3"),
        // Undo and redo.
        QStringLiteral("Undo: Ctrl+Z. Redo: Ctrl+Shift+Z or Ctrl+Y."),
        QStringLiteral("Drop on a pad"),
        QStringLiteral("Move kit"),
        QStringLiteral("Add group"),
        QStringLiteral("Add files"),
        QStringLiteral("Delete from the library"),
        QStringLiteral("Rename in the library"),
        // One pad at a time.
        QStringLiteral("Play sound 1"),
        QStringLiteral("Play sound 2"),
        QStringLiteral("Remove sound 1"),
        QStringLiteral("Remove sound 2"),
        QStringLiteral("Swap sounds"),
        QStringLiteral("Remove MIDI"),
        QStringLiteral("MIDI files go on pads 1 to 9."),
        QStringLiteral("The MIDI file moved from pad %1 to pad %2."),
        QStringLiteral("Choose a kit before dropping onto the pads."),
        QStringLiteral("Undo"),
        QStringLiteral("Redo"),
        QStringLiteral("The library could not be saved:\r\n%1"),
        // Problems found when they happen.
        QStringLiteral("At most %1 characters"),
        QStringLiteral("file not found"),
        QStringLiteral("the file cannot be read"),
        QStringLiteral("the file is empty"),
        QStringLiteral("Kit %1 \"%2\""),
        QStringLiteral("pad %1"),
        QStringLiteral("sound 1"),
        QStringLiteral("sound 2"),
        QStringLiteral("MIDI"),
        QStringLiteral("MIDI list, group \"%1\""),
        QStringLiteral("MIDI list"),
        QStringLiteral("Export stopped: 1 problem. Nothing was written."),
        QStringLiteral("Export stopped: %1 problems. Nothing was written."),
        QStringLiteral("ffmpeg cannot read it"),
        QStringLiteral("ffmpeg cannot read it (%1)"),
        QStringLiteral("it holds no sound"),
        QStringLiteral("it is longer than 32 MiB once converted"),
        QStringLiteral("mono"),
        QStringLiteral("stereo"),
        QStringLiteral("%1 channels"),
        QStringLiteral("%1 of %2 files could not be added:"),
        QStringLiteral("and %1 more"),
        QStringLiteral("Cancel"),
        QStringLiteral("Export cancelled."),
        QStringLiteral("File is being exported..."),
        QStringLiteral("Length"),
        QStringLiteral("Format"),
        QStringLiteral("The pad plays it in mono."),
        QStringLiteral("The sound is being converted..."),
    };
    return list;
}

// The sources that en.ts marks as finished, in catalogue order, each translated by itself.
// englishCatalogue() compares the whole list, so order counts. There are 11 entries, and
// compiledCatalogues() holds that number as a literal, so both change together.
const QStringList &englishIdentities()
{
    static const QStringList list = {
        QStringLiteral("Add new sound group"),
        QStringLiteral("Clear All"),
        QStringLiteral("Export"),
        QStringLiteral("File is being generated..."),
        QStringLiteral("Find Next"),
        QStringLiteral("Find Previous"),
        QStringLiteral("If you want to view the file information,import the file after "
                       "generating."),
        QStringLiteral("Please wait..."),
        QStringLiteral("Press Enter key to search"),
        QStringLiteral("Sound List"),
        QStringLiteral("Switch to Midi List"),
    };
    return list;
}

// One Han character is enough, so a mixed text such as "MIDI列表" passes, while an empty or purely
// Latin text does not. The test looks at single UTF-16 units, so a character stored as a surrogate
// pair does not count.
bool hasHan(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return ch.script() == QChar::Script_Han; });
}

// The property of a form widget that carries a text: its text, tool tip, placeholder or title.
QString textOf(QWidget *widget, const QString &property)
{
    // The property is looked up by name at run time. A name the widget doesn't have gives an
    // invalid QVariant and so an empty string, not an error, which means the names in
    // formTexts_data() must be spelled as the widget declares them.
    return widget->property(property.toLatin1().constData()).toString();
}

// Installs a catalogue in the application for the lifetime of the object.
class InstalledCatalogue {
public:
    // Loading alone changes nothing in the application. The result is kept so that install() can
    // report it, and the test can then fail on it with QVERIFY.
    explicit InstalledCatalogue(const QString &path) { loaded_ = translator_.load(path); }
    // Runs also when a failing QCOMPARE returns from the middle of a block, so the catalogue does
    // not leak into the next row. The body executes before translator_ is destroyed, and removing
    // a translator that was not installed merely returns false.
    ~InstalledCatalogue() { QCoreApplication::removeTranslator(&translator_); }
    // The && keeps a translator that failed to load from being installed. Call it once per object,
    // and check the result: without it the form would show its sources and a missing catalogue
    // could look like missing translations.
    bool install() { return loaded_ && QCoreApplication::installTranslator(&translator_); }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

} // namespace

// Qt Test runs initTestCase() once before the tests, takes the rows for a test from the slot of
// the same name ending in _data, and calls cleanup() after each row. The first group of slots
// works on catalogues without any window; the second builds the form.
class TestForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void catalogueSources_data();
    void catalogueSources();
    void catalogueSourceTexts_data();
    void catalogueSourceTexts();
    void chineseCatalogue();
    void englishCatalogue();
    void chineseRenderings_data();
    void chineseRenderings();
    void compiledCatalogues_data();
    void compiledCatalogues();
    void localeChoosesCatalogue_data();
    void localeChoosesCatalogue();

    // widgets() creates a complete MainWindow for each row, because it checks the real window. The
    // other form tests that need widgets set Ui::MainWindow up on a bare QMainWindow, so what they
    // see comes from the form alone.
    void widgets_data();
    void widgets();
    void startState();
    void formTextsAreCatalogueSources();
    void formPicturesExist();
    void formTexts_data();
    void formTexts();
    void checkBoxesShowTheirState_data();
    void checkBoxesShowTheirState();

private:
    // The default locale found at the start. localeChoosesCatalogue() replaces the process-wide
    // default, and cleanup() puts this one back.
    QLocale startLocale_;
    // A member and not a local, because the folder is deleted with the object and has to exist for
    // as long as tests create windows.
    QTemporaryDir dataHome_;
};

void TestForm::initTestCase()
{
    // A default-constructed QLocale is the current default locale, so this has to be read before
    // any test calls setDefault().
    startLocale_ = QLocale();
    // A failure here makes Qt Test skip all the tests. That matters for the next step: an invalid
    // folder could have an empty path, and an empty XDG_DATA_HOME counts as unset, which would
    // lead back to the user's own data folder.
    QVERIFY(dataHome_.isValid());
    // Set before the first MainWindow exists. On platforms that follow the XDG directories,
    // QStandardPaths then places application data in the temporary folder and not among the user's
    // files. encodeName() gives the path in the encoding that file names use.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
}

// Restoring the locale here and not at the end of localeChoosesCatalogue() covers failures too: a
// failing QCOMPARE returns from the test function at once, but cleanup() still runs.
void TestForm::cleanup()
{
    QLocale::setDefault(startLocale_);
}

void TestForm::catalogueSources_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("cn") << "cn.ts";
    QTest::newRow("en") << "en.ts";
}

// Checks the structure of a catalogue: one context, the expected number of sources, no duplicates,
// the order, and the same sources in both files. For the cn.ts row the comparison with cn.ts is
// trivially true; the en.ts row is the one that compares the two.
void TestForm::catalogueSources()
{
    QFETCH(QString, file);
    const Catalogue catalogue = readTs(file);
    QCOMPARE(catalogue.contexts, QStringList{QStringLiteral("MainWindow")});
    const QStringList sources = sourcesOf(catalogue);
    // Has to come before the sorting check. A failed QCOMPARE returns, so begin() + 129 below is
    // reached only with a full-length list and cannot run past its end.
    QCOMPARE(sources.size(), int(catalogueSourceList().size()));
    // A set drops repeated texts, so the sizes agree only when no source occurs twice. Texts that
    // differ by a trailing space or by one punctuation mark count as different.
    QCOMPARE(QSet<QString>(sources.begin(), sources.end()).size(), sources.size());
    // The first catalogue is sorted; later texts follow it in the order they were added.
    QVERIFY2(std::is_sorted(sources.begin(), sources.begin() + 129),
             "sources out of catalogue order");
    // Both catalogues carry the same sources, in the same order.
    QCOMPARE(sources, sourcesOf(readTs(QStringLiteral("cn.ts"))));

    // Sources whose exact bytes are easy to lose.
    QVERIFY(sources.contains(QStringLiteral("MainWindow")));
    // These two differ only in the trailing space. An editor or tool that trims text would turn
    // them into one source, and the window's lookup of the other would then find no translation.
    QVERIFY(sources.contains(QStringLiteral("Don't create the same group name")));
    QVERIFY(sources.contains(QStringLiteral("Don't create the same group name ")));
    // The last character is the full-width colon U+FF1A, not an ASCII one. Written as a code point
    // it can't be mistaken for the ordinary colon or be replaced by it unnoticed.
    QVERIFY(sources.contains(QStringLiteral("Wrong data in file") + QChar(0xFF1A)));
    // The carriage returns are the fragile part. An XML parser reads a plain CR LF in a file as a
    // lone LF, so the CR has to stand in the .ts file as a character reference for the source to
    // keep matching what the code passes.
    QVERIFY(sources.contains(QStringLiteral(
        "The kit name must begin and end with an alphanumeric character \r\n and can be "
        "interspersed with an alphanumeric character, a space,\r\n and the following symbols:")));
    QVERIFY(sources.contains(QStringLiteral("pcdx files(*.pcdx)")));
}

void TestForm::catalogueSourceTexts_data()
{
    // The same two rows serve both tests, so catalogueSourceTexts() must fetch the column under
    // the name "file" as well.
    catalogueSources_data();
}

// Complements catalogueSources(), which stops at a differing count without saying which text is to
// blame. Here the common part is compared first and the size last, so a text missing in the middle
// shows up as the first pair that differs, with both strings in the message.
void TestForm::catalogueSourceTexts()
{
    QFETCH(QString, file);
    const QStringList sources = sourcesOf(readTs(file));
    const QStringList &expected = catalogueSourceList();
    for (int i = 0; i < qMin(sources.size(), expected.size()); ++i)
        QCOMPARE(sources.at(i), expected.at(i));
    QCOMPARE(sources.size(), expected.size());
}

// Holds cn.ts to a complete translation: apart from the window title, every message must be
// finished and contain Chinese. The checks on placeholders, line breaks, file patterns and leading
// spaces guard the parts of a text that code depends on, not its wording.
void TestForm::chineseCatalogue()
{
    const Catalogue catalogue = readTs(QStringLiteral("cn.ts"));
    int translated = 0;
    for (const Message &m : catalogue.messages) {
        // The window title is the one source left without a translation, so it has to be empty
        // here and is not counted. It also accounts for the "- 1" in this test and in
        // compiledCatalogues().
        if (m.source == QLatin1String("MainWindow")) {
            QVERIFY(m.translation.isEmpty());
            continue;
        }
        QVERIFY2(!m.unfinished && hasHan(m.translation), qPrintable(m.source));
        // Placeholders, file patterns and line breaks survive the translation.
        QCOMPARE(m.translation.count(QStringLiteral("%1")), m.source.count(QStringLiteral("%1")));
        // Compares how many CR LF pairs there are, not where they stand. The kit name rule with
        // line breaks has two, for example, so its translation needs two as well, at whatever
        // places suit the Chinese sentence.
        QCOMPARE(m.translation.count(QStringLiteral("\r\n")),
                 m.source.count(QStringLiteral("\r\n")));
        if (m.source.contains(QStringLiteral("(*.pcdx)")))
            QVERIFY(m.translation.contains(QStringLiteral("(*.pcdx)")));
        // A file filter keeps its patterns, in order, so that the dialog lists the same files.
        static const QRegularExpression patterns(QStringLiteral("\\([^()]*\\)"));
        // Both lists take the parenthesised groups in order of appearance. "Midi
        // Files(*.mid);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)" gives (*.mid),
        // (*.pcdx) and (*.*), so the labels may be translated while the groups have to stay
        // identical.
        QStringList sourcePatterns, translatedPatterns;
        for (auto it = patterns.globalMatch(m.source); it.hasNext();)
            sourcePatterns << it.next().captured(0);
        for (auto it = patterns.globalMatch(m.translation); it.hasNext();)
            translatedPatterns << it.next().captured(0);
        // Applied just to file filters. Other texts may have words in parentheses that do get
        // translated, such as "%1 (line %2, column %3)". Once a source has one "(*." all its
        // groups are compared, including one like (drumkit.xml *.h2drumkit *.sfz) that starts
        // differently.
        if (m.source.contains(QStringLiteral("(*.")))
            QCOMPARE(translatedPatterns, sourcePatterns);
        // The ends of group labels keep the space that parts them from the file's name.
        if (m.source.startsWith(QLatin1Char(' ')))
            QVERIFY2(m.translation.startsWith(QLatin1Char(' ')), qPrintable(m.source));
        ++translated;
    }
    // Also catches a catalogue that could not be read: the loop would not run, and the count would
    // stay 0.
    QCOMPARE(translated, int(catalogueSourceList().size()) - 1);
}

// English needs no translations of its own, so a message is either unfinished and empty, in which
// case the interface falls back to the source, or finished and equal to its source. An English
// text that differs from its source fails here: wording changes belong in the source.
void TestForm::englishCatalogue()
{
    const Catalogue catalogue = readTs(QStringLiteral("en.ts"));
    QStringList identities;
    for (const Message &m : catalogue.messages) {
        if (m.unfinished) {
            QVERIFY2(m.translation.isEmpty(), qPrintable(m.source));
            continue;
        }
        QCOMPARE(m.translation, m.source);
        identities << m.source;
    }
    // Comparing the complete list catches a message that changes between finished and unfinished
    // in either direction, as well as an en.ts that could not be read, which would leave the list
    // empty.
    QCOMPARE(identities, englishIdentities());
}

void TestForm::chineseRenderings_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");
    // The English source doubles as the row's tag, so a failure names the text directly. Both
    // strings are decoded as UTF-8, which requires this source file to be saved and compiled as
    // UTF-8.
    const auto row = [](const char *source, const char *chinese) {
        QTest::newRow(source) << QString::fromUtf8(source) << QString::fromUtf8(chinese);
    };
    // The renderings that shape the interface.
    row("Kit List", "鼓组列表");
    row("Preset Kit", "预置鼓组");
    row("User Kit", "用户鼓组");
    row("Kit No.", "编号");
    row("Kit Name", "鼓组名称");
    row("New Kit", "新建鼓组");
    row("Clear All", "清除");
    row("Export", "生成");
    row("Import", "导入");
    row("Sound List", "音色列表");
    row("MIDI List", "MIDI列表");
    row("Error", "错误");
    row("Warning", "警告");
    // Dialog titles are short; "generate" is the export button's word, not the new-kit one.
    row("Create a new kit", "新建鼓组");
    row("Create a new group", "新建组");
    row("The number of drum kits has reached its maximum. If you want to generate new drum kit, "
        "please delete some user drum kits!",
        "鼓组数量已达上限。如需新建鼓组，请先删除部分用户鼓组！");
    row("The group already exists,please recreate a new group.",
        "该组已存在，请换一个名称重新创建。");
    row("Some files already exist. Do you want to add duplicate files?",
        "部分文件已存在，是否仍要重复添加？");
    row("Are you sure to delete it?", "确定要删除所选项目吗？");
    row("Please select the object to delete", "请选择要删除的项目");
    row("Deleting pcdx file is not supported!", "不支持删除pcdx文件中的内容！");
    row("pcdx files(*.pcdx)", "pcdx文件(*.pcdx)");
}

// Through the compiled catalogue, as the window shows them.
void TestForm::chineseRenderings()
{
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    QTranslator translator;
    // The translator is asked directly and not installed in the application, so nothing has to be
    // removed afterwards and no other catalogue can supply the answer.
    QVERIFY(translator.load(cnCatalogue));
    QCOMPARE(translator.translate(context, source.toUtf8().constData()), chinese);
}

void TestForm::compiledCatalogues_data()
{
    QTest::addColumn<QString>("qm");
    QTest::addColumn<QString>("ts");
    QTest::newRow("cn") << cnCatalogue << "cn.ts";
    QTest::newRow("en") << enCatalogue << "en.ts";
}

// The compiled catalogue in the resources answers every source exactly as its .ts file says;
// an untranslated source gives an empty answer, so the interface shows the source.
void TestForm::compiledCatalogues()
{
    QFETCH(QString, qm);
    QFETCH(QString, ts);
    QTranslator translator;
    QVERIFY(translator.load(qm));
    int answered = 0;
    for (const Message &m : readTs(ts).messages) {
        // translate() takes its source as UTF-8 bytes. That matters for sources outside ASCII,
        // such as "Prepare sounds…" and the one ending in U+FF1A, which a Latin-1 conversion would
        // alter so that the lookup fails.
        const QString answer = translator.translate(context, m.source.toUtf8().constData());
        // An empty QString and a null one compare equal, so an unfinished message passes when the
        // translator has no entry for it.
        QCOMPARE(answer, m.unfinished ? QString() : m.translation);
        answered += answer.isEmpty() ? 0 : 1;
    }
    // Chinese answers all sources but the window title; English answers the 11 listed in
    // englishIdentities(). The count also fails when the .ts file could not be read and the loop
    // had nothing to compare.
    QCOMPARE(answered, qm == cnCatalogue ? int(catalogueSourceList().size()) - 1 : 11);
}

// The last four columns hold what the translator itself should answer. An empty QString there
// means that the catalogue has no translation, not that the interface would show nothing.
void TestForm::localeChoosesCatalogue_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("kitList");
    QTest::addColumn<QString>("presetKit");
    QTest::addColumn<QString>("exportText");
    QTest::addColumn<QString>("warning");
    QTest::newRow("Chinese, China")
        << QLocale(QLocale::Chinese, QLocale::China) << cnCatalogue << QString::fromUtf8("鼓组列表")
        << QString::fromUtf8("预置鼓组") << QString::fromUtf8("生成") << QString::fromUtf8("警告");
    QTest::newRow("Chinese, Taiwan")
        << QLocale(QLocale::Chinese, QLocale::Taiwan) << cnCatalogue
        << QString::fromUtf8("鼓组列表") << QString::fromUtf8("预置鼓组")
        << QString::fromUtf8("生成") << QString::fromUtf8("警告");
    // English has no translation of its own for these: the sources show.
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << enCatalogue
                             << QString() << QString() << "Export" << QString();
    // Stands for a language without a catalogue of its own: the English one is expected, with the
    // same answers as in the row above.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << enCatalogue
                            << QString() << QString() << "Export" << QString();
}

// Changes the default locale of the whole process and leaves its restoration to cleanup(). The
// path is compared first, and then a few texts are read through the loaded file to show that the
// path leads to the right contents.
void TestForm::localeChoosesCatalogue()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, catalogue);
    QLocale::setDefault(locale);
    QCOMPARE(catalogueForLocale(), catalogue);
    QTranslator translator;
    QVERIFY(translator.load(catalogueForLocale()));
    // QTEST compares with the column of that name in the current row. Asking the translator object
    // matters here: QCoreApplication::translate() would return the source text for a missing
    // translation, where this returns an empty string.
    QTEST(translator.translate(context, "Kit List"), "kitList");
    QTEST(translator.translate(context, "Preset Kit"), "presetKit");
    QTEST(translator.translate(context, "Export"), "exportText");
    QTEST(translator.translate(context, "Warning"), "warning");
}

// One row per named widget, with the exact class name and the name of its direct parent. Moving a
// widget into another container in the form therefore needs a change here, even when it looks the
// same on screen.
void TestForm::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");

    // Takes plain C strings, and the loops below pass QByteArray temporaries, which convert
    // implicitly. That is sound because they live until the call ends, by which time the tag has
    // been copied and the columns have been converted to QString.
    const auto row = [](const char *name, const char *cls, const char *parent) {
        QTest::newRow(name) << name << cls << parent;
    };
    row("centralwidget", "QWidget", "MainWindow");
    row("groupBox_3", "QGroupBox", "centralwidget");
    row("middle_widget", "QWidget", "centralwidget");
    row("right_widget", "QWidget", "centralwidget");

    row("logo_widget", "QWidget", "groupBox_3");
    row("logolabel", "QLabel", "logo_widget");
    row("groupBox", "QGroupBox", "groupBox_3");
    row("checkBox_PersetKit", "QCheckBox", "groupBox");
    row("checkBox_UserKit", "QCheckBox", "groupBox");
    row("btKitImport", "QPushButton", "groupBox");
    row("btKitImportRecent", "QToolButton", "groupBox");
    row("label_4", "QLabel", "groupBox_3");
    row("btKitAdd", "QPushButton", "groupBox_3");
    row("btKitRemove", "QPushButton", "groupBox_3");
    row("treeViewKitList", "QTreeView", "groupBox_3");
    row("btKitUp", "QPushButton", "groupBox_3");
    row("btKitDown", "QPushButton", "groupBox_3");
    row("label_2", "QLabel", "groupBox_3");
    row("label_3", "QLabel", "groupBox_3");

    row("widget_3", "QWidget", "middle_widget");
    row("labelKitName", "QLabel", "widget_3");
    row("groupPadGroup", "QGroupBox", "middle_widget");
    row("widget_2", "QWidget", "groupPadGroup");
    row("bottom_widget", "QWidget", "groupPadGroup");
    // Pads 1 to 9 have three labels each, with a two-digit pad number in the label's name but not
    // in the box's. For pad 5 the rows are groupPad5 and, inside it, labPad05a, labPad05b and
    // labPad05c: 36 rows in all.
    for (int pad = 1; pad <= 9; ++pad) {
        const QByteArray box = "groupPad" + QByteArray::number(pad);
        row(box, "QGroupBox", "widget_2");
        for (const char part : {'a', 'b', 'c'}) {
            const QByteArray name = QStringLiteral("labPad%1%2")
                                        .arg(pad, 2, 10, QLatin1Char('0'))
                                        .arg(QLatin1Char(part))
                                        .toLatin1();
            row(name, "QLabel", box);
        }
    }
    // Pads 10 to 15 sit in the bottom widget and have one label each, with the suffix b. Their
    // numbers have two digits already, so no padding is needed: pad 12 gives groupPad12 and
    // labPad12b.
    for (int pad = 10; pad <= 15; ++pad) {
        const QByteArray box = "groupPad" + QByteArray::number(pad);
        row(box, "QGroupBox", "bottom_widget");
        row("labPad" + QByteArray::number(pad) + "b", "QLabel", box);
    }
    for (const char *caption : {"labExtTrig1", "labExtTrig2", "labExtTrig3", "labExtTrig4",
                                "labFootSw1", "labFootSw2", "label_65", "label_66"})
        row(caption, "QLabel", "bottom_widget");
    row("groupBox_13", "QGroupBox", "bottom_widget");
    row("label", "QLabel", "groupBox_13");
    row("groupBox_12", "QGroupBox", "bottom_widget");
    row("btKitConfigClear", "QToolButton", "groupBox_12");
    row("btKitCreate", "QToolButton", "groupBox_12");

    row("widget_4", "QWidget", "right_widget");
    row("lineEdit", "QLineEdit", "widget_4");
    row("labSearchCount", "QLabel", "widget_4");
    row("btFindPrevious", "QToolButton", "widget_4");
    row("btFindNext", "QToolButton", "widget_4");
    row("stackedWidget_SoundMidi", "QStackedWidget", "right_widget");
    row("stackedWidget_SoundPage", "QWidget", "stackedWidget_SoundMidi");
    row("widget_6", "QWidget", "stackedWidget_SoundPage");
    row("btYinSe", "QPushButton", "widget_6");
    row("btMidi", "QPushButton", "widget_6");
    row("btSoundAdd", "QPushButton", "widget_6");
    row("btSoundImport", "QPushButton", "widget_6");
    row("btSoundRemove", "QPushButton", "widget_6");
    row("treeViewSoundList", "MyTreeView", "stackedWidget_SoundPage");
    row("widget_5", "QWidget", "stackedWidget_SoundPage");
    row("btPlay", "QToolButton", "widget_5");
    row("btStop", "QPushButton", "widget_5");
    row("labTotalTime", "QLabel", "widget_5");
    row("horizontalSliderPlay", "QSlider", "widget_5");
    row("labProcessTime", "QLabel", "widget_5");
    row("labSong", "QLabel", "widget_5");
    row("waveformView", "WaveformView", "widget_5");
    row("stackedWidget_MidiPage", "QWidget", "stackedWidget_SoundMidi");
    row("widget_7", "QWidget", "stackedWidget_MidiPage");
    row("btYinSe_2", "QPushButton", "widget_7");
    row("btMidi_2", "QPushButton", "widget_7");
    row("btMidiAdd", "QPushButton", "widget_7");
    row("btMidiImport", "QPushButton", "widget_7");
    row("btMidiRemove", "QPushButton", "widget_7");
    row("treeViewMidiList", "MyTreeView", "stackedWidget_MidiPage");
}

void TestForm::widgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    // Declared before the window so that it is destroyed after it: the window is given a pointer
    // to this object.
    ScriptedDialogs dialogs;
    MainWindow window(nullptr, &dialogs);
    const QList<QWidget *> found = window.findChildren<QWidget *>(name);
    // findChildren() searches the whole tree, so a size of 1 rules out both a missing widget and
    // two widgets that share an object name. QCOMPARE returns on failure, which protects the calls
    // to first() below.
    QCOMPARE(found.size(), 1);
    // The class name must match exactly; a subclass does not pass for its base. The meta-object
    // reports a subclass under its own name only if that class has Q_OBJECT, so MyTreeView and
    // WaveformView need the macro to satisfy their rows.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
    QVERIFY(found.first()->parentWidget());
    QCOMPARE(found.first()->parentWidget()->objectName(), parentName);
}

void TestForm::startState()
{
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    // The size set by the form itself. The window isn't shown in this test, so no window manager
    // or screen limit has had a chance to change it.
    QCOMPARE(window.size(), QSize(1167, 759));
    QCOMPARE(window.centralWidget(), ui.centralwidget);
    // Uses findChild() on purpose: QMainWindow::menuBar() and statusBar() create the bar when
    // there is none, so asking through them would produce the very widget whose absence is being
    // checked.
    QVERIFY(!window.findChild<QMenuBar *>());
    QVERIFY(!window.findChild<QStatusBar *>());
    QVERIFY(!window.findChild<QToolBar *>());
    // Index and widget are both checked, because swapping the two pages in the form would leave
    // the index at 0 while showing the MIDI page first.
    QCOMPARE(ui.stackedWidget_SoundMidi->currentIndex(), 0);
    QCOMPARE(ui.stackedWidget_SoundMidi->currentWidget(), ui.stackedWidget_SoundPage);
    QVERIFY(ui.checkBox_PersetKit->isChecked());
    QVERIFY(ui.checkBox_UserKit->isChecked());
    // The list views select whole rows, several at a time, without a header.
    for (QTreeView *view : {static_cast<QTreeView *>(ui.treeViewSoundList),
                            static_cast<QTreeView *>(ui.treeViewMidiList)}) {
        QVERIFY(view->isHeaderHidden());
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        // Compared as a whole set of flags, so an additional trigger fails as well. Editing by a
        // single click on a selected row, for instance, would get in the way of selecting and
        // dragging.
        QCOMPARE(view->editTriggers(),
                 QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        // Hiding the header does not switch it off: its sections still determine the column width,
        // so these two values affect how the lists appear although no header is visible.
        QCOMPARE(view->header()->minimumSectionSize(), 255);
        QCOMPARE(view->header()->defaultSectionSize(), 1000);
    }
    // Flat icon buttons never take the keyboard focus away from the lists and the search field.
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        // Buttons without an icon, such as the two check boxes, are passed over if they have none,
        // so they may still take the focus. The object name in the message tells which button
        // failed.
        if (!button->icon().isNull())
            QVERIFY2(button->focusPolicy() == Qt::NoFocus, qPrintable(button->objectName()));
    }
}

// Every text that the form translates is a source of the catalogues, so retranslation finds it.
void TestForm::formTextsAreCatalogueSources()
{
    QFile file(QStringLiteral(KW_FORM_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&file));
    // One catalogue is enough, since catalogueSources() requires both to carry the same sources.
    const QStringList sources = sourcesOf(readTs(QStringLiteral("en.ts")));
    const QDomNodeList strings = doc.elementsByTagName(QStringLiteral("string"));
    int translatable = 0;
    for (int i = 0; i < strings.size(); ++i) {
        const QDomElement s = strings.at(i).toElement();
        // Strings marked notr="true" are set by the generated code without a translation call, so
        // they need no catalogue entry. Fixed captions and style sheets are typical cases.
        if (s.attribute(QStringLiteral("notr")) == QLatin1String("true"))
            continue;
        QVERIFY2(sources.contains(s.text()), qPrintable(s.text()));
        ++translatable;
    }
    // Fails when a translated text is added, removed or marked notr by accident, and when the loop
    // found nothing. It equals the number of tr rows in formTexts_data(), so a new text in the
    // form needs a row there, an entry in both catalogues and a new count here.
    QCOMPARE(translatable, 33);
}

// Every picture that the form names is compiled into the resources.
void TestForm::formPicturesExist()
{
    QFile file(QStringLiteral(KW_FORM_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The form is searched as plain text and not as XML, so pictures named inside style sheets are
    // found as well as those in icon or pixmap elements.
    const QString form = QString::fromUtf8(file.readAll());
    // Matches names made of ASCII letters, digits and underscores that end in .png or .ico. A
    // picture with a hyphen in its name or another extension would not be found, so the pattern
    // has to grow along with such names.
    const QRegularExpression picture(QStringLiteral(":/new/prefix1/res/[A-Za-z0-9_]+\\.(png|ico)"));
    QStringList names;
    for (auto it = picture.globalMatch(form); it.hasNext();)
        names << it.next().captured(0);
    names.removeDuplicates();
    // A known picture that has to be among the matches. Without it, a pattern that no longer fits
    // the form would give an empty list, and the loop below would pass without checking anything.
    QVERIFY(names.contains(QStringLiteral(":/new/prefix1/res/none.png")));
    for (const QString &name : names)
        QVERIFY2(!QImage(name).isNull(), qPrintable(name));
}

void TestForm::formTexts_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("source");
    // Empty: any Chinese rendering; the catalogue files are checked above.
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<bool>("translated");

    // A text that passes through the catalogue. The source must show under English and without a
    // catalogue; under Chinese formTexts() compares the given rendering if there is one and
    // demands Han characters, except for the window title.
    const auto tr = [](const char *tag, const char *widget, const char *property,
                       const char *source, const char *chinese) {
        QTest::newRow(tag) << widget << property << source << QString::fromUtf8(chinese) << true;
    };
    // A text that translation must leave alone. It is given as source and as Chinese rendering at
    // once, so retranslating under either catalogue has to show the same string.
    const auto plain = [](const char *tag, const char *widget, const char *property,
                          const char *text) {
        QTest::newRow(tag) << widget << property << text << QString::fromUtf8(text) << false;
    };
    tr("title", "MainWindow", "windowTitle", "MainWindow", "MainWindow");
    tr("preset kit", "checkBox_PersetKit", "text", "Preset Kit", "预置鼓组");
    tr("user kit", "checkBox_UserKit", "text", "User Kit", "用户鼓组");
    tr("import", "btKitImport", "text", "Import", "导入");
    tr("recent files", "btKitImportRecent", "toolTip", "Recent Files", "");
    tr("kit list", "label_4", "text", "Kit List", "鼓组列表");
    tr("new kit", "btKitAdd", "toolTip", "New Kit", "新建鼓组");
    tr("delete kit", "btKitRemove", "toolTip", "Delete Kit", "");
    tr("move up tip", "btKitUp", "toolTip", "Move Up", "");
    tr("move down tip", "btKitDown", "toolTip", "Move Down", "");
    tr("move up", "label_2", "text", "Move Up", "");
    tr("move down", "label_3", "text", "Move Down", "");
    tr("clear all", "btKitConfigClear", "text", "Clear All", "清除");
    tr("export", "btKitCreate", "text", "Export", "生成");
    tr("search", "lineEdit", "placeholderText", "Press Enter key to search", "");
    tr("find previous", "btFindPrevious", "toolTip", "Find Previous", "");
    tr("find next", "btFindNext", "toolTip", "Find Next", "");
    tr("sound list", "btYinSe", "toolTip", "Sound List", "音色列表");
    tr("to midi", "btMidi", "toolTip", "Switch to Midi List", "");
    tr("add sound group", "btSoundAdd", "toolTip", "Add new sound group", "");
    tr("add sounds", "btSoundImport", "toolTip", "Add new sound/pcdx files", "");
    tr("delete sound", "btSoundRemove", "toolTip", "Delete Sound", "");
    tr("stop", "btStop", "toolTip", "Stop", "");
    tr("to sound", "btYinSe_2", "toolTip", "Switch to Sound List", "");
    tr("midi list", "btMidi_2", "toolTip", "MIDI List", "MIDI列表");
    tr("add midi group", "btMidiAdd", "toolTip", "Add new midi group", "");
    tr("add midi", "btMidiImport", "toolTip", "Add new midi/pcdx files", "");
    tr("delete midi", "btMidiRemove", "toolTip", "Delete MIDI", "");
    tr("sound", "btYinSe", "text", "Sound", "音色");
    tr("midi", "btMidi", "text", "Midi", "");
    tr("sound 2", "btYinSe_2", "text", "Sound", "音色");
    tr("midi 2", "btMidi_2", "text", "Midi", "");
    tr("song", "labSong", "text", "Song1", "");

    plain("ext trig1", "labExtTrig1", "text", "EXT TRIG1");
    plain("ext trig4", "labExtTrig4", "text", "EXT TRIG4");
    plain("foot sw1", "labFootSw1", "text", "FOOT SW1");
    plain("foot sw2", "labFootSw2", "text", "FOOT SW2");
    plain("kit name", "labelKitName", "text", "NewKit");
    plain("total time", "labTotalTime", "text", "00:00");
    plain("position", "labProcessTime", "text", "00:00");
    plain("pad label", "labPad05b", "text", "");
    plain("pad title", "groupPad5", "title", "");
    plain("small pad label", "labPad12b", "text", "");
}

void TestForm::formTexts()
{
    QFETCH(QString, widget);
    QFETCH(QString, property);
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    QFETCH(bool, translated);

    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    // findChild() looks at descendants and not at the object itself, so the title row, whose
    // widget is the window, has to be handled separately.
    QWidget *target = widget == window.objectName() ? &window : window.findChild<QWidget *>(widget);
    QVERIFY(target);

    {
        // The block ends the catalogue's lifetime before the next one is installed. With both
        // installed, a text missing from one could be answered by the other.
        InstalledCatalogue english(enCatalogue);
        QVERIFY(english.install());
        // Called by hand because a plain QMainWindow does not react to the language change event
        // by setting the form's texts again; installing a translator alone would leave the old
        // ones in place.
        ui.retranslateUi(&window);
        QCOMPARE(textOf(target, property), source);
    }
    {
        InstalledCatalogue cn(cnCatalogue);
        QVERIFY(cn.install());
        ui.retranslateUi(&window);
        const QString shown = textOf(target, property);
        if (!chinese.isEmpty())
            QCOMPARE(shown, chinese);
        if (translated && source != QLatin1String("MainWindow")) {
            // Needed in addition to the comparison below. For a missing translation
            // QCoreApplication::translate() returns the source, which the widget would show too,
            // so the two would agree on an English text.
            QVERIFY2(hasHan(shown), qPrintable(shown));
            QCOMPARE(shown, QCoreApplication::translate(context, source.toUtf8().constData()));
        }
    }
    // Without a catalogue the sources show again.
    ui.retranslateUi(&window);
    // Both catalogues have been removed by now, so this shows that a retranslation restores the
    // sources and that the Chinese texts do not stick.
    QCOMPARE(textOf(target, property), source);
}

void TestForm::checkBoxesShowTheirState_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("preset kit") << "checkBox_PersetKit";
    QTest::newRow("user kit") << "checkBox_UserKit";
}

// On the dark panel the inside of the box must change clearly between checked and unchecked.
void TestForm::checkBoxesShowTheirState()
{
    QFETCH(QString, name);
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    auto *box = window.findChild<QCheckBox *>(name);
    QVERIFY(box);
    // Gives the average colour of a small square at the centre of the check box's indicator, as
    // painted in the current state. It captures by reference and grabs a fresh picture each time,
    // so the state has to be set before the call.
    const auto insideOfBox = [&]() {
        const QImage shot = window.grab().toImage();
        QStyleOptionButton option;
        // initFrom() copies the general widget state, such as rectangle, palette and enabled, but
        // not whether the box is checked, so that flag is added in the next step before the style
        // is asked for the indicator.
        option.initFrom(box);
        option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        // The style gives the rectangle in the box's own coordinates, while the picture covers the
        // whole window, hence mapTo(). A centre at (10, 10) gives a 5 by 5 square from (8, 8) to
        // (12, 12), which stays clear of the frame of an indicator of usual size.
        const QRect inside(box->mapTo(&window, indicator.center()) - QPoint(2, 2), QSize(5, 5));
        qreal red = 0, green = 0, blue = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                // On a high-density screen the grabbed picture has more pixels than the window has
                // units. With a ratio of 2 the 1167 wide window gives a picture 2334 wide, and x =
                // 10 reads the pixel at 10 * 2334 / 1167 = 20.
                const QColor c = shot.pixelColor(x * shot.width() / window.width(),
                                                 y * shot.height() / window.height());
                red += c.red();
                green += c.green();
                blue += c.blue();
            }
        }
        // 25 for the 5 by 5 square. Averaging makes the result depend on the filling as a whole
        // and not on whether one pixel happens to hit the check mark.
        const int n = inside.width() * inside.height();
        return QColor(qRound(red / n), qRound(green / n), qRound(blue / n));
    };
    box->setChecked(true);
    const QColor checked = insideOfBox();
    box->setChecked(false);
    const QColor unchecked = insideOfBox();
    // The sum of the differences in the three channels, from 0 to 765. Going from #202020 to
    // #606060 gives 3 * 64 = 192 and passes the limit of 150; from #404040 to #606060 gives 96 and
    // fails. The absolute values let either state be the brighter one.
    const int distance = qAbs(checked.red() - unchecked.red()) +
                         qAbs(checked.green() - unchecked.green()) +
                         qAbs(checked.blue() - unchecked.blue());
    QVERIFY2(distance >= 150,
             qPrintable(
                 QStringLiteral("checked %1, unchecked %2").arg(checked.name(), unchecked.name())));
}

// Creates the application object that widgets, pixmaps and installed translators need, and then
// runs the slots. The moc file is included after it because a class with Q_OBJECT is declared in
// this .cpp file and not in a header.
QTEST_MAIN(TestForm)
#include "test_form.moc"
