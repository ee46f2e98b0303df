/*
 * Sets up the main window and governs its life: construction, the sound and MIDI pages, drags out
 * of the lists, and closing. The constructor works in a fixed order, from widgets to models to
 * signal connections to loaded data, as later steps use what earlier ones made. Closing goes by a
 * few flags shared between closeEvent, beginRun, endRun and the destructor: a close during a run
 * is put off until the run ends, and unsaved data is written before the window goes. The page
 * slots show a page, refresh the pads for it and enable the matching context actions. A press on a
 * selected list row starts a drag that carries the row's name and key.
 */
#include "mainwindow.h"
#include "editsnapshot.h"
#include "interruption.h"
#include "kitlist.h"
#include "librarytexts.h"
#include "libraryxml.h"
#include "mytreeview.h"
#include "nameeditdelegate.h"
#include "padpanel.h"
#include "soundinfocache.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStatusBar>

namespace {

// The negative margin lets the handle stand out over the groove: 2px of groove plus 5px above and
// below makes 12px, the handle's width, and a radius of 6px turns that square into a circle.
const char kSliderStyle[] =
    "QSlider::groove:horizontal{height:2px; left:0px; right:0px; border:0px; "
    "border-radius:1px; background:rgb(255,255,255);}"
    "                                                "
    "QSlider::handle:horizontal{width:12px; background:rgb(255,255,255); border-radius:6px; "
    "margin:-5px 0px;}"
    "                                              "
    "QSlider::sub-page:horizontal{background:#4C85FB; border:0px; border-radius:1px;}";

void applyFont(QWidget *widget, const QString &family, int pointSize, int weight = QFont::Normal)
{
    QFont font(family, pointSize, weight);
    widget->setFont(font);
}

// Pad labels: white text on a see-through ground.
void stylePadLabel(QLabel *label, const QString &family, int pointSize)
{
    QFont font(family);
    font.setPointSize(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
}

void configureListTree(QTreeView *tree)
{
    tree->setDefaultDropAction(Qt::CopyAction);
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    tree->setToolTipDuration(500);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
}

} // namespace

// Goes by language alone, not by territory: zh_TW gets the Chinese catalogue just as zh_CN does,
// and de_DE gets the English one.
QString catalogueForLocale()
{
    return QLocale().language() == QLocale::Chinese ? QStringLiteral(":/new/prefix1/cn.qm")
                                                    : QStringLiteral(":/new/prefix1/en.qm");
}

// The empty string tells main to install no second translator. The path is not checked here; when
// the file is missing, the load in main fails and Qt's texts stay in English.
QString qtCatalogueForLocale()
{
    if (QLocale().language() != QLocale::Chinese)
        return QString();
    return QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_zh_CN.qm"));
}

MainWindow::MainWindow(QWidget *parent, Dialogs *dialogs)
    : QMainWindow(parent), dragMimeType(QStringLiteral("mimeformat")), ui(new Ui::MainWindow),
      // Named with the process id, so that a later start can tell a killed run's folder.
      tempDir_(QDir::tempPath() + QLatin1Char('/') + temporaryFolderPrefix() +
               QStringLiteral("XXXXXX"))
{
    // A caller's object is only pointed to, so it has to live as long as the window uses it.
    // Otherwise the window makes its own and owns it.
    if (dialogs) {
        dialogs_ = dialogs;
    } else {
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }

    // Creates the widgets, so nothing before this line may follow a pointer in ui. The slots named
    // on_widget_signal follow the pattern by which Qt connects slots to the form's widgets;
    // renaming a widget or its slot separately breaks such a link without a compile error.
    ui->setupUi(this);
    translateContextActions();
    setWindowTitle(QStringLiteral("Kitwright V" KW_VERSION));
    setWindowIcon(QIcon(QStringLiteral(":/new/prefix1/res/logo.ico")));
    ui->lineEdit->addAction(QIcon(QStringLiteral(":/new/prefix1/res/find.png")),
                            QLineEdit::LeadingPosition);
    ui->horizontalSliderPlay->setStyleSheet(QString::fromLatin1(kSliderStyle));
    // The status line shows drop hints and "Export cancelled." in the window's dark colours.
    statusBar()->setStyleSheet(
        QStringLiteral("QStatusBar{background:rgb(53, 53, 53); color:rgb(220, 220, 220);}"));

    const bool chinese = QLocale().language() == QLocale::Chinese;
    // main registers substitutes for Tahoma and Arial, so a family changed here needs its
    // substitutes there as well.
    uiFontFamily = chinese ? QStringLiteral("Microsoft YaHei") : QStringLiteral("Tahoma");
    padFontFamily = QStringLiteral("Arial");

    // The position in these tables is the pad index, pad 1 being index 0. The first nine pads have
    // three labels and the last six have one, 9 + 6 = 15, so kPadCount, the tables and the bound
    // of 9 have to change together.
    QGroupBox *const boxes[kPadCount] = {
        ui->groupPad1,  ui->groupPad2,  ui->groupPad3,  ui->groupPad4,  ui->groupPad5,
        ui->groupPad6,  ui->groupPad7,  ui->groupPad8,  ui->groupPad9,  ui->groupPad10,
        ui->groupPad11, ui->groupPad12, ui->groupPad13, ui->groupPad14, ui->groupPad15};
    QLabel *const labels[9][3] = {{ui->labPad01a, ui->labPad01b, ui->labPad01c},
                                  {ui->labPad02a, ui->labPad02b, ui->labPad02c},
                                  {ui->labPad03a, ui->labPad03b, ui->labPad03c},
                                  {ui->labPad04a, ui->labPad04b, ui->labPad04c},
                                  {ui->labPad05a, ui->labPad05b, ui->labPad05c},
                                  {ui->labPad06a, ui->labPad06b, ui->labPad06c},
                                  {ui->labPad07a, ui->labPad07b, ui->labPad07c},
                                  {ui->labPad08a, ui->labPad08b, ui->labPad08c},
                                  {ui->labPad09a, ui->labPad09b, ui->labPad09c}};
    QLabel *const smallLabels[6] = {ui->labPad10b, ui->labPad11b, ui->labPad12b,
                                    ui->labPad13b, ui->labPad14b, ui->labPad15b};
    for (int i = 0; i < kPadCount; ++i) {
        PadCell &cell = padCells[size_t(i)];
        cell.box = boxes[i];
        if (i < 9) {
            cell.top = labels[i][0];
            cell.middle = labels[i][1];
            cell.bottom = labels[i][2];
        } else {
            // Index 9, which is pad 10, takes smallLabels[0]. Top and bottom are not set for these
            // pads, so code that walks over the cells has to treat them apart, as applyFonts does.
            cell.middle = smallLabels[i - 9];
        }
    }

    // Needs the filled padCells, because it styles the labels through them.
    applyFonts();
    setUpPadLabels();
    ui->checkBox_PersetKit->setCheckState(Qt::Checked);
    ui->checkBox_UserKit->setCheckState(Qt::Checked);

    // Each model is a child of its view and is deleted with it; setModel alone would not pass on
    // ownership.
    soundModel = new QStandardItemModel(ui->treeViewSoundList);
    midiModel = new QStandardItemModel(ui->treeViewMidiList);
    kitModel = new QStandardItemModel(ui->treeViewKitList);
    ui->treeViewSoundList->setModel(soundModel);
    ui->treeViewMidiList->setModel(midiModel);
    ui->treeViewKitList->setModel(kitModel);
    soundModel->setHorizontalHeaderLabels({tr("Name"), tr("File"), tr("Length"), tr("Format")});
    midiModel->setHorizontalHeaderLabels({tr("Name"), tr("File")});

    // Has to come after the models are made, as it connects to kitModel, and before kit groups are
    // inserted, because only groups inserted later get their row spanned.
    configureTrees();

    ui->widget_2->setAcceptDrops(true);
    ui->widget_2->installEventFilter(this);
    ui->bottom_widget->setAcceptDrops(true);
    ui->bottom_widget->installEventFilter(this);
    ui->treeViewSoundList->installEventFilter(this);
    ui->treeViewMidiList->installEventFilter(this);
    // Files and folders from a file manager are dropped on the lists' viewports.
    for (QTreeView *tree : {ui->treeViewSoundList, ui->treeViewMidiList}) {
        // configureTrees has made these views drag-only, which turns away drops. Accepting them on
        // the viewport and filtering its events leaves their handling to this window.
        tree->viewport()->setAcceptDrops(true);
        tree->viewport()->installEventFilter(this);
    }

    kitModel->setHorizontalHeaderLabels({tr("Kit No."), tr("Kit Name"), QString()});

    setUpUndo();
    setUpKits();
    contentImage.initialise();

    // Connected after setUpKits, so item changes made while the kits were set up do not reach the
    // slot. Changes made by the loading further down do.
    connect(kitModel, &QStandardItemModel::itemChanged, this, &MainWindow::kitListItemModelChanged);
    connect(soundModel, &QStandardItemModel::itemChanged, this,
            &MainWindow::soundListItemModelChanged);
    connect(midiModel, &QStandardItemModel::itemChanged, this,
            &MainWindow::midiListItemModelChanged);

    soundInfo_ = std::make_unique<SoundInfoCache>(libraryFilePath(QStringLiteral("soundinfo.txt")));
    addedFileCheck = [this](const QStringList &paths, bool midi) {
        return checkAddedFiles(paths, midi);
    };
    setUpPlayer();
    loadLibraries();
    restoreContentGroups();
    showSoundInfo();
    resetPlayerControls();
    // Comes after the loading, so that undo starts from the loaded state and cannot step back into
    // it.
    clearUndo();

    // Only with a temporary folder are the context actions, search and shortcuts connected.
    // Without one the message is shown and the window still opens, but these stay unconnected.
    if (tempDir_.isValid()) {
        tempDirPath = tempDir_.path();
        playDirPath = tempDirPath + QDir::separator() + QStringLiteral("play");
        QDir().mkpath(playDirPath);
        // The play folder lies inside this one, so both are removed when tempDir_ is destroyed.
        tempDir_.setAutoRemove(true);
        setPageActions(true, true);
        connectContextActions();
        connectSearch();
        createShortcuts();
        updateRecentMenu();
    } else {
        dialogs_->information(tr("Error"), tr("Failed to create temporary directory!"));
    }
}

MainWindow::~MainWindow()
{
    stopWaveform();
    // A window destroyed without being closed still saves; there is no window left to tell.
    if (!librariesSaved_) {
        bool saved[2] = {false, false};
        for (const QString &failure : saveLibraries(saved))
            qWarning("Could not write the library file %s", qPrintable(failure));
    }
    QString reason;
    if (!kitsSaved_ && !writeKitState(&reason))
        qWarning("Could not write the kit file %s: %s", qPrintable(kitStatePath),
                 qPrintable(reason));
    soundInfo_->save();
    // Frees only the struct of pointers. The widgets are children of the window and are deleted
    // later by the base class, together with the models that belong to the views.
    delete ui;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A second close (a signal while the failure box is open) waits for the first.
    if (closing_) {
        event->ignore();
        return;
    }
    // A close during a run (a signal while ffmpeg converts) cancels the run, which stops its
    // children and removes its files; the window closes once it has ended.
    if (runActive_) {
        // The request is remembered, and endRun closes the window later. cancelProgress only
        // raises a flag, so the run may go on for a while after this event has been ignored.
        closeAfterRun_ = true;
        dialogs().cancelProgress();
        event->ignore();
        return;
    }
    if (!librariesSaved_ || !kitsSaved_) {
        // The message box below runs its own event loop, in which another close can arrive;
        // closing_ turns that one away. The rollback resets the flag however the block is left.
        const QScopedValueRollback<bool> guard(closing_, true);
        // Declared outside the loop, so what saveLibraries records in it is still there on a
        // retry.
        bool saved[2] = {librariesSaved_, librariesSaved_};
        for (;;) {
            // The kit file lives beside the lists and shares their box.
            QStringList failures = librariesSaved_ ? QStringList() : saveLibraries(saved);
            const QString kitFailure = saveKitsAtClose();
            if (!kitFailure.isEmpty())
                failures << kitFailure;
            if (failures.isEmpty())
                break;
            const QMessageBox::StandardButton answer = dialogs().message(
                {UserMessage::Kind::Warning, tr("Error"),
                 tr("The library could not be saved:\r\n%1\r\nTry again, or close without "
                    "saving the library?")
                     .arg(failures.join(QStringLiteral("\r\n"))),
                 UserMessage::Retry | UserMessage::Discard},
                QMessageBox::Retry);
            // Any answer but Retry gives up the unsaved data and lets the window close.
            if (answer != QMessageBox::Retry)
                break;
        }
        // Set after a discard as well as after a success; otherwise the destructor would try once
        // more to write what the user chose to drop.
        librariesSaved_ = true;
        kitsSaved_ = true;
    }
    QMainWindow::closeEvent(event);
}

// Pairs with endRun. Clearing the old request keeps a close that was asked for during an earlier
// run from ending this one with a closed window.
void MainWindow::beginRun()
{
    runActive_ = true;
    closeAfterRun_ = false;
}

void MainWindow::endRun()
{
    // Cleared before the close is asked for, or closeEvent would take the run as still going and
    // put the close off again.
    runActive_ = false;
    if (closeAfterRun_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::applyFonts()
{
    using Widgets = std::initializer_list<QWidget *>;
    // The explicit list type lets widgets of different classes share one loop as plain QWidget
    // pointers.
    for (QWidget *w : Widgets{ui->labExtTrig1, ui->labExtTrig2, ui->labExtTrig3, ui->labExtTrig4,
                              ui->labFootSw1, ui->labFootSw2})
        applyFont(w, uiFontFamily, 10, QFont::Bold);
    for (QWidget *w : Widgets{ui->groupBox, ui->groupBox_3, ui->stackedWidget_SoundMidi})
        applyFont(w, uiFontFamily, 10);
    for (QWidget *w : Widgets{ui->checkBox_PersetKit, ui->checkBox_UserKit, ui->btKitImport})
        applyFont(w, uiFontFamily, 12);
    applyFont(ui->labelKitName, uiFontFamily, 20);
    ui->labelKitName->setAlignment(Qt::AlignCenter);
    for (QWidget *w : Widgets{ui->treeViewKitList, ui->treeViewSoundList, ui->treeViewMidiList})
        applyFont(w, uiFontFamily, 12);
    for (int i = 0; i < kPadCount; ++i) {
        const PadCell &cell = padCells[size_t(i)];
        if (i < 9) {
            for (QLabel *label : {cell.top, cell.middle, cell.bottom})
                stylePadLabel(label, padFontFamily, 14);
        } else {
            stylePadLabel(cell.middle, padFontFamily, 11);
            cell.middle->setAlignment(Qt::AlignCenter);
        }
    }
}

void MainWindow::configureTrees()
{
    configureListTree(ui->treeViewSoundList);
    configureListTree(ui->treeViewMidiList);
    // Item names stop at their limit while typed; group names have none.
    const auto itemLimit = [](int limit) {
        // The limit is captured by value because the delegates call this long after configureTrees
        // has returned. A kit inside a group gets kMaxKitNameLength; the group row has no valid
        // parent and gets 0.
        return [limit](const QModelIndex &index) { return index.parent().isValid() ? limit : 0; };
    };
    // setItemDelegate does not take ownership, so the view is passed as the delegate's parent as
    // well.
    ui->treeViewSoundList->setItemDelegate(new NameEditDelegate(
        itemLimit(libraryTexts(LibraryKind::Sound).maxNameLength), ui->treeViewSoundList));
    ui->treeViewMidiList->setItemDelegate(new NameEditDelegate(
        itemLimit(libraryTexts(LibraryKind::Midi).maxNameLength), ui->treeViewMidiList));
    ui->treeViewKitList->setItemDelegate(
        new NameEditDelegate(itemLimit(kMaxKitNameLength), ui->treeViewKitList));
    ui->treeViewKitList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->treeViewKitList->header()->setStretchLastSection(true);
    // Group rows span the three columns; numbers and names of up to 13 characters fit the
    // panel, so the marker column is cut at the edge instead of adding a scroll bar.
    ui->treeViewKitList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The span is a property of the view and not of the item, so it has to be set for each group
    // row as it arrives, also when a removed group comes back. A valid parent means kits inside a
    // group, which keep their columns. Both first and last belong to the inserted range.
    connect(kitModel, &QStandardItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (parent.isValid())
                    return;
                for (int row = first; row <= last; ++row)
                    ui->treeViewKitList->setFirstColumnSpanned(row, QModelIndex(), true);
            });
}

void MainWindow::connectContextActions()
{
    // These actions outlive the window; with the window as receiver, the connections end when it
    // is destroyed.
    const ContextActions &a = contextActions();
    // Two slots hang on one action and run in the order they are connected: first the page is
    // shown, then the work is done on it. The add actions use the page slots that clear the search
    // and the selection, while the delete actions use those that leave both alone.
    connect(a.addSoundGroup, &QAction::triggered, this, &MainWindow::on_btYinSe_2_clicked);
    connect(a.addSoundGroup, &QAction::triggered, this, &MainWindow::on_btSoundAdd_clicked);
    connect(a.deleteSound, &QAction::triggered, this, &MainWindow::on_btYinSe_clicked);
    connect(a.deleteSound, &QAction::triggered, this, &MainWindow::on_btSoundRemove_clicked);
    connect(a.exportSound, &QAction::triggered, this, &MainWindow::exportSound);
    a.prepareSounds->setText(tr("Prepare sounds…"));
    connect(a.prepareSounds, &QAction::triggered, this, &MainWindow::prepareSounds);
    connect(a.addMidiGroup, &QAction::triggered, this, &MainWindow::on_btMidi_clicked);
    connect(a.addMidiGroup, &QAction::triggered, this, &MainWindow::on_btMidiAdd_clicked);
    connect(a.deleteMidi, &QAction::triggered, this, &MainWindow::on_btMidi_2_clicked);
    connect(a.deleteMidi, &QAction::triggered, this, &MainWindow::on_btMidiRemove_clicked);
    connect(a.exportMidi, &QAction::triggered, this, &MainWindow::exportMidi);
}

void MainWindow::setPageActions(bool soundPage, bool includeExport)
{
    const ContextActions &a = contextActions();
    a.deleteSound->setEnabled(soundPage);
    a.addSoundGroup->setEnabled(soundPage);
    a.prepareSounds->setEnabled(soundPage);
    a.deleteMidi->setEnabled(!soundPage);
    a.addMidiGroup->setEnabled(!soundPage);
    // Without includeExport the two export actions keep the state they had, whichever page is
    // shown.
    if (includeExport) {
        a.exportSound->setEnabled(soundPage);
        a.exportMidi->setEnabled(!soundPage);
    }
}

// Return or Enter moves the focus according to the last search on the visible page, index 1 being
// the MIDI page: with no match the search field gets the focus, with matches it gives it up.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const bool midiPage = ui->stackedWidget_SoundMidi->currentIndex() == 1;
        const auto &matches = midiPage ? midiMatches : soundMatches;
        if (matches.isEmpty())
            ui->lineEdit->setFocus(Qt::OtherFocusReason);
        else
            ui->lineEdit->clearFocus();
    }
    QWidget::keyPressEvent(event);
}

// Page slots: show a page, let the pad panel follow, and switch the context actions.

void MainWindow::on_btYinSe_clicked()
{
    ui->stackedWidget_SoundMidi->setCurrentIndex(0);
    // Repeats the click on the current kit after the page index has changed, so that the code
    // behind it sees the new page. The index is invalid when no kit is current, and the slot has
    // to cope with that.
    on_treeViewKitList_clicked(ui->treeViewKitList->currentIndex());
    ui->btYinSe->setEnabled(false);
    ui->btMidi->setEnabled(true);
    setPageActions(true, false);
}

void MainWindow::on_btYinSe_2_clicked()
{
    ui->stackedWidget_SoundMidi->setCurrentIndex(0);
    on_treeViewKitList_clicked(ui->treeViewKitList->currentIndex());
    ui->lineEdit->clear();
    // Dropped together with the search text, or keyPressEvent would still go by the matches of the
    // old search.
    soundMatches.clear();
    ui->treeViewSoundList->clearSelection();
    ui->btYinSe->setEnabled(false);
    ui->btMidi->setEnabled(true);
    setPageActions(true, true);
}

void MainWindow::on_btMidi_clicked()
{
    ui->stackedWidget_SoundMidi->setCurrentIndex(1);
    on_treeViewKitList_clicked(ui->treeViewKitList->currentIndex());
    ui->lineEdit->clear();
    midiMatches.clear();
    ui->treeViewMidiList->clearSelection();
    ui->btMidi_2->setEnabled(false);
    ui->btYinSe_2->setEnabled(true);
    setPageActions(false, true);
}

void MainWindow::on_btMidi_2_clicked()
{
    ui->stackedWidget_SoundMidi->setCurrentIndex(1);
    on_treeViewKitList_clicked(ui->treeViewKitList->currentIndex());
    ui->btYinSe_2->setEnabled(true);
    ui->btMidi_2->setEnabled(false);
    setPageActions(false, false);
}

void MainWindow::startListDrag(const QString &name, const QString &key)
{
    // A right press opened the context menu instead.
    if (contextPressActive) {
        QDrag::cancel();
        return;
    }
    auto *mimeData = new QMimeData;
    // The private format carries name and key for a drop inside the program; the plain text set
    // next holds the name alone.
    mimeData->setData(dragMimeType, dragPayload(name, key));
    mimeData->setText(name);
    // The drag takes over mimeData, and Qt deletes the drag object once it is over, so neither is
    // deleted here.
    auto *drag = new QDrag(this);
    drag->setMimeData(mimeData);
    // Blocks until the drop or a cancel. MoveAction is merely the action on offer: nothing here
    // takes the row out of the list afterwards.
    drag->exec(Qt::MoveAction);
}

// Name and key of the pressed row of a list view, trimmed; empty when that row is not selected
// (a press that took it out of the selection). With several rows selected, the row pressed is
// the one that is dragged.
static QPair<QString, QString> pressedNameAndKey(QTreeView *view, const QModelIndex &index)
{
    if (!index.isValid() || !view->selectionModel()->isRowSelected(index.row(), index.parent()))
        return {};
    // Goes by the row and not by the cell: a press on the Length column still yields the name from
    // column 0 and the key from column 1.
    return {index.sibling(index.row(), 0).data().toString().trimmed(),
            index.sibling(index.row(), 1).data().toString().trimmed()};
}

void MainWindow::on_treeViewMidiList_pressed(const QModelIndex &index)
{
    const auto [name, key] = pressedNameAndKey(ui->treeViewMidiList, index);
    // A row without a key in its second column cannot be dragged.
    if (!name.isEmpty() && !key.isEmpty())
        startListDrag(name, key);
}

void MainWindow::on_treeViewSoundList_pressed(const QModelIndex &index)
{
    // pressedNameAndKey makes the same test but answers with empty strings; returning here keeps a
    // press that deselected the row from reaching previewRow at all.
    if (!index.isValid() ||
        !ui->treeViewSoundList->selectionModel()->isRowSelected(index.row(), index.parent()))
        return;
    const auto [name, key] = pressedNameAndKey(ui->treeViewSoundList, index);
    // The preview comes first and its result decides whether the drag starts, because
    // startListDrag does not return until the drag has ended.
    if (previewRow(name, key))
        startListDrag(name, key);
}
