// The real window in Chinese, headless: every text it shows (widgets, tool tips, placeholders,
// actions and menus, tree rows and headers, pad labels, dialogs and their file filters) is
// gathered after the window has been used, and each must carry a Chinese character unless it is
// one of the few texts that stay as they are.
#include "contentfixture.h"
#include "mytreeview.h"
#include "windowfixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>

namespace {

bool hasHan(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return ch.script() == QChar::Script_Han; });
}

// Rich text (the song icon before a pad's item name) is shown without its tags.
QString shownText(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return QString(text).remove(tag).trimmed();
}

} // namespace

class TestAppChinese : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void everyShownTextIsChinese();
    void untranslatedTextIsFound();

private:
    // Uses the window the way a user does, so that its rows, pads, menus and dialogs all show.
    void useTheWindow();
    // Each shown text with where it is shown, e.g. "btMidi text: Midi".
    QStringList shownTexts();
    // The texts that carry no Chinese character and are not allowed to stay.
    QStringList untranslated();
    QStringList names_;

    QTranslator translator_;
    QLocale startLocale_;
};

void TestAppChinese::initTestCase()
{
    QVERIFY(enterHome());
    startLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QVERIFY(translator_.load(catalogueForLocale()));
    QVERIFY(QCoreApplication::installTranslator(&translator_));
    // The actions exist before any catalogue, as they do in the program.
    translateContextActions();
}

void TestAppChinese::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&translator_);
    QLocale::setDefault(startLocale_);
}

void TestAppChinese::init()
{
    clearLibraries();
    QVERIFY(openWindow());
}

void TestAppChinese::cleanup()
{
    closeWindow();
}

void TestAppChinese::useTheWindow()
{
    // A content file gives the preset and stored groups of both lists and both kit groups.
    fixture::File file = fixture::sampleFile();
    const QString content = write(QStringLiteral("pad.pcdx"), file.build());
    import(content);
    QVERIFY(w().kitModel->rowCount() == 2);
    // Names that the user or the content file gave stay as they are: they go into the file.
    names_ << QStringLiteral("NewKit") << QStringLiteral("Drums") << QStringLiteral("Grooves")
           << QStringLiteral("kick") << QStringLiteral("beat");
    for (const fixture::Kit &kit : file.kits)
        names_ << QString::fromLatin1(kit.name);
    names_ << file.soundNames << file.midiNames;
    // Stored MIDI files are listed under their names without the extension.
    for (const fixture::Blob &blob : file.sounds + file.midi)
        names_ << QString::fromLatin1(blob.name) << QFileInfo(blob.name).completeBaseName();

    // A user group in each list, with a file, through the add dialogs and their filters.
    dialogs_->textAnswers.enqueue(QStringLiteral("Drums"));
    dialogs_->fileAnswers.enqueue({write(QStringLiteral("kick.wav"), "RIFF")});
    click("btSoundAdd");
    click("btSoundImport");
    click("btMidi");
    dialogs_->textAnswers.enqueue(QStringLiteral("Grooves"));
    dialogs_->fileAnswers.enqueue({write(QStringLiteral("beat.mid"), "MThd")});
    click("btMidiAdd");
    click("btMidiImport");
    click("btYinSe_2");

    // A kit of each group shown on the pads, on both pages.
    auto *kits = widget<QTreeView>(w(), "treeViewKitList");
    for (int group = 0; group < w().kitModel->rowCount(); ++group) {
        const QModelIndex kit = w().kitModel->index(0, 1, w().kitModel->index(group, 0));
        kits->scrollTo(kit);
        QTest::mouseClick(kits->viewport(), Qt::LeftButton, {}, kits->visualRect(kit).center());
    }
    click("btMidi");
    click("btYinSe_2");

    // The search with hits and without, and the dialogs of Import, Export and the recent files.
    auto *search = widget<QLineEdit>(w(), "lineEdit");
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("kick"));
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClicks(search, QStringLiteral("zzz"));
    QTest::keyClick(search, Qt::Key_Return);
    click("btKitImport");
    click("btKitCreate");
    contextActions().exportSound->trigger();
}

QStringList TestAppChinese::shownTexts()
{
    QStringList texts;
    const auto add = [&texts](const QString &where, const QString &text) {
        if (!text.isEmpty())
            texts << where + QStringLiteral(": ") + text;
    };
    add(QStringLiteral("window title"), w().windowTitle());
    for (QAction *action : w().actions())
        add(QStringLiteral("window action"), action->text());
    for (QWidget *child : w().findChildren<QWidget *>()) {
        // Menus are walked below, with the widget they belong to.
        if (qobject_cast<QMenu *>(child))
            continue;
        const QString name = child->objectName() + QLatin1Char(' ');
        // What the user typed into the search field is not the window's text.
        if (!qobject_cast<QLineEdit *>(child)) {
            for (const char *property : {"text", "title", "windowTitle"})
                add(name + QLatin1String(property), child->property(property).toString());
        }
        add(name + QStringLiteral("toolTip"), child->toolTip());
        add(name + QStringLiteral("statusTip"), child->statusTip());
        add(name + QStringLiteral("whatsThis"), child->whatsThis());
        add(name + QStringLiteral("placeholderText"),
            child->property("placeholderText").toString());
        for (QAction *action : child->actions()) {
            add(name + QStringLiteral("action"), action->text());
            add(name + QStringLiteral("action tip"), action->toolTip());
        }
    }
    for (const char *view : {"treeViewSoundList", "treeViewMidiList"}) {
        for (QAction *action : widget<MyTreeView>(w(), view)->contextMenu()->actions())
            add(QLatin1String(view) + QStringLiteral(" menu"), action->text());
    }
    if (QMenu *recent = widget<QToolButton>(w(), "btKitImportRecent")->menu()) {
        for (QAction *action : recent->actions())
            add(QStringLiteral("recent files"), action->text());
    }
    for (QStandardItemModel *model : {w().kitModel, w().soundModel, w().midiModel}) {
        const QString name = model->parent()->objectName() + QLatin1Char(' ');
        for (int c = 0; c < model->columnCount(); ++c)
            add(name + QStringLiteral("header"), model->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex group = model->index(r, 0);
            add(name + QStringLiteral("group"), group.data().toString());
            add(name + QStringLiteral("group tip"), group.data(Qt::ToolTipRole).toString());
            for (int child = 0; child < model->rowCount(group); ++child) {
                for (int c = 0; c < model->columnCount(group); ++c)
                    add(name + QStringLiteral("row"),
                        model->index(child, c, group).data().toString());
            }
        }
    }
    for (const ScriptedDialogs::Call &call : dialogs_->calls) {
        add(call.kind + QStringLiteral(" title"), call.title);
        add(call.kind + QStringLiteral(" text"), call.text);
    }
    return texts;
}

QStringList TestAppChinese::untranslated()
{
    // Texts that stay as they are in Chinese too:
    // - the program's name and version in the title;
    // - the captions of the inputs beside the pad area, because the device's case labels its
    //   jacks so and the user finds the input by that label;
    // - names that the user or a content file gave (kits, groups, sounds, MIDI files) and file
    //   paths, which are stored as they are;
    // - times and numbers.
    static const QRegularExpression stays(
        QStringLiteral("^(Kitwright V[0-9.]+.*|EXT TRIG[1-4]|FOOT SW[12]|[0-9:.*+\\-\\s]*)$"));
    QStringList bad;
    for (const QString &entry : shownTexts()) {
        const QString text = shownText(entry.mid(entry.indexOf(QStringLiteral(": ")) + 2));
        if (hasHan(text) || stays.match(text).hasMatch() || names_.contains(text) ||
            text.startsWith(home_.path()) ||
            text.startsWith(QDir::toNativeSeparators(home_.path())))
            continue;
        bad << entry;
    }
    return bad;
}

void TestAppChinese::everyShownTextIsChinese()
{
    useTheWindow();
    const QStringList texts = shownTexts();
    // The walk reaches what the window was used for: group rows of both lists, the context
    // menus, pads, the file filters and the search count.
    const auto shows = [&texts](const QString &text) {
        return std::any_of(texts.begin(), texts.end(),
                           [&text](const QString &entry) { return entry.endsWith(text); });
    };
    QVERIFY(shows(QString::fromUtf8("pad 预置音色")));
    QVERIFY(shows(QString::fromUtf8("pad 用户MIDI")));
    QVERIFY(shows(QString::fromUtf8("用户鼓组")));
    QVERIFY(shows(QString::fromUtf8("预置鼓组")));
    QVERIFY(shows(QString::fromUtf8("删除音色组/音色")));
    QVERIFY(shows(QString::fromUtf8("labPad05b text: 无")));
    QVERIFY(shows(QString::fromUtf8("其他文件(*.*)")));
    QVERIFY(shows(QString::fromUtf8("打击垫数据文件(*.pcdx)")));
    QVERIFY(shows(QStringLiteral("EXT TRIG1")));
    const QStringList bad = untranslated();
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

// The check finds an English text wherever the window shows one.
void TestAppChinese::untranslatedTextIsFound()
{
    const QStringList before = untranslated();
    QVERIFY2(before.isEmpty(), qPrintable(before.join(QLatin1Char('\n'))));
    widget<QLabel>(w(), "labSong")->setToolTip(QStringLiteral("Play from here"));
    contextActions().exportMidi->setText(QStringLiteral("export midi"));
    w().soundModel->appendRow(new QStandardItem(QStringLiteral("x User Sound")));
    const QStringList bad = untranslated();
    translateContextActions();
    QCOMPARE(bad, (QStringList{QStringLiteral("labSong toolTip: Play from here"),
                               QStringLiteral("treeViewSoundList menu: export midi"),
                               QStringLiteral("treeViewMidiList menu: export midi"),
                               QStringLiteral("treeViewSoundList group: x User Sound")}));
}

QTEST_MAIN(TestAppChinese)
#include "test_app_chinese.moc"
