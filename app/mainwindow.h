#ifndef KITWRIGHT_MAINWINDOW_H
#define KITWRIGHT_MAINWINDOW_H

#include "contentimage.h"
#include "dataitem.h"
#include "dialogs.h"
#include "generationinput.h"
#include "kitrecord.h"
#include "kitstate.h"
#include "kitstatefile.h"
#include "librarylist.h"
#include "previewrequests.h"
#include "recentplaces.h"
#include "soundpreparation.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMediaPlayer>
#include <QPersistentModelIndex>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>

#include <array>
#include <atomic>
#include <memory>

class QGroupBox;
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTimer;
class QUndoStack;
class WaveformView;
enum class ExportKind;
class SoundInfoCache;
enum class KitNameCheck;

namespace Ui {
class MainWindow;
}

// The compiled-in catalogue for the system locale: Chinese or English.
QString catalogueForLocale();
// Qt's own catalogue for the same language (qtbase_zh_CN.qm in Qt's translations folder) when
// the Chinese catalogue is chosen; empty otherwise.
QString qtCatalogueForLocale();

// One trigger input of the pad panel: its group box and labels. Inputs 10 to 15 have only
// the middle label (top and bottom are null).
struct PadCell {
    QGroupBox *box = nullptr;
    QLabel *top = nullptr;
    QLabel *middle = nullptr;
    QLabel *bottom = nullptr;
};

// The one window of the program. It owns the form, the models, the kit and library lists, the
// temporary directory and the dialog seam, and connects them; the logic lives in the subsystem
// folders.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // dialogs: the dialog seam to use (not owned); null gives the real Qt dialogs.
    explicit MainWindow(QWidget *parent = nullptr, Dialogs *dialogs = nullptr);
    ~MainWindow() override;

    Dialogs &dialogs() { return *dialogs_; }

    // Why each plain file about to be added cannot be used (empty when it can): by default the
    // export's checks, sounds probed several at a time while the window keeps painting. Tests
    // of the lists' structure with made-up paths replace it.
    std::function<QStringList(const QStringList &paths, bool midi)> addedFileCheck;

    // Writes the sound of key to outputPath as raw samples or a WAV file and returns its length;
    // 0 after a failure, which has been shown (mainwindow_audio.cpp).
    int convertSound(const QString &key, const QString &outputPath, bool asWav);
    // Imports the content file at path as the Import button does once a file is chosen, with
    // the same messages; returns whether the file was imported.
    bool importContentFile(const QString &path);
    // Adds a drum kit (Hydrogen drumkit.xml or .h2drumkit, or .sfz) to the sound library as a
    // group of its own, then offers to make a user kit from it (mainwindow_drumkits.cpp);
    // returns whether the group was made.
    bool addDrumkit(const QString &path);
    // Makes the selected row of the sound list the sound to preview (also after a search).
    void selectSoundForPreview();

    // State the window owns. Public so that tests can look at it after driving the window.
    QStandardItemModel *soundModel = nullptr;
    QStandardItemModel *midiModel = nullptr;
    QStandardItemModel *kitModel = nullptr;
    // The kits and the content files they draw on, as one value (kits/kitstate.h).
    KitState &kitState() { return kitState_; }
    QVector<KitRecord> &presetKits() { return kitState_.presetKits; }
    QVector<KitRecord> &userKits() { return kitState_.userKits; }
    quint8 &selectedKit() { return kitState_.selectedKit; }
    quint8 &maxUserKits() { return kitState_.maxUserKits; }
    QString &baseContentPath() { return kitState_.baseContentPath; }
    QVector<ImportedContent> &importedContents() { return kitState_.importedContents; }
    QString lastKitName;
    ContentImage contentImage;
    QVector<DataItem> soundItems; // the last generation's sound and MIDI items
    QVector<DataItem> midiItems;
    QString tempDirPath;
    QString playDirPath;
    QString soundListPath;
    QString midiListPath;
    LibraryList soundList;
    LibraryList midiList;
    QMediaPlayer *mediaPlayer = nullptr; // created by player() at the first preview
    QString selectedSoundKey;            // the sound last selected in the sound list
    QString loadedSoundKey;              // the sound whose WAV file the player holds
    qint64 playPosition = 0;             // milliseconds
    QList<QPersistentModelIndex> soundMatches;
    QList<QPersistentModelIndex> midiMatches;
    QString uiFontFamily;
    QString padFontFamily;
    QString dragMimeType;
    std::array<PadCell, kPadCount> padCells{};
    // How library sounds are made ready for a pad: the library's set (from the settings) and
    // the groups' own, kept in preparationPath.
    SoundPreparation libraryPreparation;
    GroupPreparations groupPreparations;
    QString preparationPath;
    // Where the kits are kept between runs, beside the library lists.
    QString kitStatePath;
    // Every edit of kits, pads and libraries; Import and Export clear it.
    QUndoStack *undoStack = nullptr;

    // Writes the kit state file now; false, with the reason, when it could not.
    bool writeKitState(QString *reason = nullptr);

    // The window's state as an undo step keeps it, and the scope of one recorded edit
    // (editsnapshot.h).
    struct Snapshot;
    class EditScope;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Saves the two lists before the window goes; a failure offers to try again.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_btSoundAdd_clicked();
    void on_btMidiAdd_clicked();
    void on_btMidiRemove_clicked();
    void on_btSoundRemove_clicked();
    void on_btSoundImport_clicked();
    void on_btMidiImport_clicked();
    void on_treeViewSoundList_pressed(const QModelIndex &index);
    void on_btKitImport_clicked();
    void on_treeViewKitList_clicked(const QModelIndex &index);
    void on_btKitCreate_clicked();
    void on_btKitAdd_clicked();
    void on_btKitRemove_clicked();
    void on_btKitUp_clicked();
    void on_btKitDown_clicked();
    void kitListItemModelChanged(QStandardItem *item);
    void soundListItemModelChanged(QStandardItem *item);
    void midiListItemModelChanged(QStandardItem *item);
    void on_btKitConfigClear_clicked();
    void on_btPlay_clicked();
    void on_btStop_clicked();
    void updatePosition(qint64 position);
    void stateChanged(QMediaPlayer::State state);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void showError(QMediaPlayer::Error error);
    void getduration();
    void on_horizontalSliderPlay_sliderMoved(int position);
    void on_treeViewMidiList_pressed(const QModelIndex &index);
    void on_btYinSe_clicked();
    void on_btMidi_clicked();
    void on_btYinSe_2_clicked();
    void on_btMidi_2_clicked();
    void exportSound();
    void exportMidi();
    // "Prepare sounds…" on the sound list: the settings of the library and of the current
    // row's group.
    void prepareSounds();
    void on_btFindPrevious_clicked();
    void on_btFindNext_clicked();

private:
    void applyFonts();
    void configureTrees();
    void connectContextActions();
    // Delete, Ctrl+F, Ctrl+I, Ctrl+E, Ctrl+N and F2, with the tool tips that name them
    // (mainwindow_keys.cpp).
    void createShortcuts();
    void deleteFocusedSelection();
    void focusSearchField();
    void renameFocusedItem();
    void startListDrag(const QString &name, const QString &key);
    // Enables the three actions of one list and disables those of the other.
    void setPageActions(bool soundPage, bool includeExport);

    // Start-up and shut-down of the libraries (mainwindow_library.cpp).
    void loadLibraries();
    // Saves each list whose flag in `saved` is false and sets it when written; returns one
    // "path: reason" line per list that failed.
    QStringList saveLibraries(bool saved[2]);
    // Set once the lists have been saved (or the user chose to close without saving them).
    bool librariesSaved_ = false;
    bool closing_ = false;
    // A run with a progress is under way: a close cancels it and waits for its end.
    bool runActive_ = false;
    bool closeAfterRun_ = false;
    // The chosen plain files that can be used, after one message naming those that cannot.
    QStringList keepUsableFiles(LibraryKind kind, const QStringList &paths, int chosen);
    QStringList checkAddedFiles(const QStringList &paths, bool midi) const;
    // The sounds' length and format, probed once per file version (kept in the data folder).
    std::unique_ptr<SoundInfoCache> soundInfo_;
    QString checkSound(const QString &path, qint64 &convertedBytes, bool trimmed = false) const;
    // Shows each library sound's length and format, as far as they are known, in the columns
    // "Length" and "Format" of the sound list.
    void showSoundInfo();
    // Ends a run begun with beginRun(); closes the window when a close came meanwhile.
    void beginRun();
    void endRun();
    // A list file that could not be read nor moved aside at start-up: it is moved aside
    // before the list is written (sound, MIDI).
    bool listFilePendingMove_[2] = {false, false};
    void searchSoundList();
    void searchMidiList();
    // The search as the user types: both libraries, 200 ms after the last key, without the
    // message for a search that found nothing; the count beside the field follows.
    void connectSearch();
    void searchAsTyped();
    void showSearchCount();
    class QTimer *searchTimer_ = nullptr;

    // Start-up of the kit list (mainwindow_kits.cpp).
    void setUpKits();

    // --- kept kits and undo: begin (mainwindow_keep.cpp)
    // The kits kept by the last run, their content files read again; "NewKit" when there are
    // none or the file cannot be read. One message names what was lost.
    void restoreKits();
    // After the lists loaded: the library groups of the content files read again at start.
    void restoreContentGroups();
    std::unique_ptr<ContentGroups> pendingGroups_;
    // The undo stack and its actions.
    void setUpUndo();
    // A change of kits or pads: the state file is written a moment later.
    void kitsChanged();
    // At close: writes the state file unless it was; the "path: reason" line of a failure.
    QString saveKitsAtClose();
    // An edit that the undo stack records: the state before, taken at the outermost begin,
    // and the state after, taken at the matching end, when they differ. withLibraries also
    // keeps the two library models.
    Snapshot snapshot(bool withLibraries);
    void applySnapshot(const Snapshot &snapshot);
    void beginEdit(const char *text, bool withLibraries);
    void endEdit();
    // After Import or Export: nothing before them can be undone.
    void clearUndo();
    std::unique_ptr<Snapshot> editBefore_;
    std::unique_ptr<Snapshot> librariesNow_; // the library models after the last edit
    QString editText_;
    int editDepth_ = 0;
    bool restoring_ = false;
    QTimer *kitStateTimer_ = nullptr;
    QByteArray kitStateWritten_; // the bytes last written
    bool kitStateFailureShown_ = false;
    bool librariesChanged_ = false;      // an edit since the lists were last written
    bool librariesFailureShown_ = false; // a failed write after an edit was told
    void saveLibrariesAfterEdit();
    bool kitsSaved_ = false;
    // --- kept kits and undo: end

    // --- library: begin
    // The labels of the newest preset groups (presetSoundGroupLabel, presetMidiGroupLabel).
    PresetGroupLabels presetGroupLabels;
    // soundMatchPos / soundMatchLast and the MIDI pair.
    MatchCursor soundMatchCursor;
    MatchCursor midiMatchCursor;
    // Set while a rename handler changes the edited item itself, so that it does not run again.
    bool libraryRenaming_ = false;
    // The model, view, list, matches and texts of one library: what the twins differ in.
    struct LibrarySide;
    LibrarySide librarySide(LibraryKind kind);
    void addLibraryGroup(LibraryKind kind);
    void addLibraryFiles(LibraryKind kind);
    // Adds chosen or dropped files to the group at groupRow, with the checks and messages of
    // Add; the group is expanded and the new items selected.
    void addChosenFiles(LibraryKind kind, const QStringList &chosen, int groupRow);
    // Drags of files from a file manager over a list's viewport; a drop adds them to the group
    // under it, or to the current group. Returns whether the event was handled.
    bool filterFileDrop(LibraryKind kind, QEvent *event);
    void removeLibraryRows(LibraryKind kind);
    void renameLibraryItem(LibraryKind kind, QStandardItem *item);
    void searchLibraryList(LibraryKind kind, bool reportNotFound = true);
    void stepLibraryMatch(bool forward);
    // --- library: end

    // --- audio: begin (mainwindow_audio.cpp)
    // The player and its connections, before the lists load; the controls' start state after.
    void setUpPlayer();
    // The preview player, created on first use; its state and a stop that need none.
    QMediaPlayer *player();
    QMediaPlayer::State playerState() const;
    void stopPlayer();
    void resetPlayerControls();
    // The preview steps for a row of the sound list, which make it the sound to play; false
    // when the row has no name or key (the player is then stopped and both buttons are off).
    bool previewRow(const QString &name, const QString &key);
    void setPlayLook(bool playing);
    // Each conversion for the player and the play that follows, with the item it is for.
    PreviewRequests previewRequests_;
    // Space on the sound list: play or pause the selected sound as the play button does.
    void playSelectedSound();
    // The selected rows of a list as export rows.
    QVector<struct ExportRow> exportRowsOf(class QTreeView *view) const;
    // The preview file the player holds; its outline is drawn.
    QString loadedPreviewPath_;
    // The outline of the preview file under the play buttons. It is read on a thread of its
    // own, so that a long sound never holds the window up; a newer reading, or stopWaveform,
    // cancels one still running and waits for it.
    void setUpWaveform();
    void drawWaveformOf(const QString &wavPath);
    void stopWaveform();
    // A click on the outline: the preview goes on from there (a stopped one waits, paused).
    void seekPreview(qint64 ms);
    WaveformView *waveform_ = nullptr;
    std::unique_ptr<QThread> peaksThread_;
    std::shared_ptr<std::atomic<bool>> peaksCancel_;
    quint64 peaksGeneration_ = 0;
    // The export of the selected stored items of a list, with a progress and its Cancel.
    void exportStored(ExportKind kind, class QTreeView *view);
    // --- audio: end

    // --- preparation: begin (mainwindow_prepare.cpp)
    // What preparing each sound did, filled by conversions on any thread.
    struct PreparedResults;
    void loadPreparations();
    SoundPreparation preparationOf(const QString &key) const;
    // A converter for Export that prepares each library sound with its settings and records
    // what it did in `results`.
    SoundConverter preparingConverter(std::shared_ptr<PreparedResults> results) const;
    static std::shared_ptr<PreparedResults> newPreparedResults();
    // The prepared lengths as tool tips of the sound list's rows.
    void showPreparedLengths(const PreparedResults &results);
    void setSoundToolTip(const QString &key, const QString &text);
    // Tool tips and the loaded preview whose settings have changed are dropped.
    void forgetStalePreparations();
    void saveGroupPreparations();
    void followGroupRename(const QString &from, const QString &to);
    // Drops the settings of those of groupsBefore (trimmed names) that the sound list no longer
    // holds.
    void dropPreparationsOfGoneGroups(const QStringList &groupsBefore);
    void restoreGroupPreparations(const Snapshot &s);
    // The settings each shown tool tip was made with.
    QHash<QString, SoundPreparation> preparedWith_;
    // The settings the preview in the player was made with.
    SoundPreparation loadedPreparation_;
    // --- preparation: end

    // --- kits: begin
    friend class TestAppKits; // drives the kit import entry without a content file
    // Adds the kits of a content image to the kit list (flags as KitImportFlags) and, when the
    // preset flag takes effect, makes the image's path baseContentPath and selects the first
    // kit of the first group. Returns whether the preset flag took effect.
    bool addKitsFromImage(const struct ContentImage &image, quint8 flags);
    // Appends an empty user kit named name, selects it and shows it.
    void createUserKit(const QString &name);
    // Appends kit as a user kit, selects it and shows it.
    void createUserKit(const struct KitRecord &kit);
    void showKitLimitReached();
    void showKitNameRefusal(KitNameCheck check, const QString &blankText);
    // Makes kit index of a group current, sets selectedKit and shows the kit; a user index
    // beyond the user kits clears the pad panel, a preset index beyond the preset kits does
    // nothing.
    void selectKit(bool isUser, int index);
    // Shows kit (code & 0x7F) of kitList on the pad panel, or the empty panel.
    void showKit(const QVector<KitRecord> &kitList, quint8 code);
    // Redraws input i of the pad panel from kit, for the list page shown.
    void showPad(const KitRecord &kit, int input);
    void showEmptyPanel();
    // A drop on widget_2 (pads 1 to 9) or bottom_widget; returns whether it was consumed.
    bool dropOnPanel(QWidget *area, class QDropEvent *event);
    // The input whose cell holds pos of area (widget_2 or bottom_widget); -1 when none.
    int inputAt(QWidget *area, const QPoint &pos) const;
    // The menu of the input at pos of area, shown at globalPos (mainwindow_pads.cpp).
    void showPadMenu(QWidget *area, const QPoint &pos, const QPoint &globalPos);
    void padMenuTriggered(QAction *action);
    // A click at pos of area plays the sound of the cell there: with two sounds the upper half
    // plays sound 1, the lower half sound 2.
    void playPadAt(QWidget *area, const QPoint &pos);
    void playPadSound(int input, bool second);
    // The cells keep their widths: names are elided to fit, the full name is the tooltip.
    void setUpPadLabels();
    class QMenu *padMenu_ = nullptr;
    int padMenuInput_ = -1;
    // --- kits: end

    // After a generation replaced the file at path: when the window used it (the base file or
    // a file pads refer to), the kit list starts afresh; its library groups and its imported
    // entry are dropped in any case.
    void cleanUpAfterReplacing(const QString &path, const QStringList &referencedPaths);
    // Export's suggestion: the file imported last, else the last file exported to, else
    // "pad-content" in the export folder.
    QString suggestedOutputPath() const;

    // The folders of the dialogs and the recent content files, kept across runs.
    RecentPlaces places_;
    // The content file the Import button imported last; Export suggests it.
    QString lastImportedPath_;
    // Fills the Import button's menu from the recent content files.
    void updateRecentMenu();
    // Records a content file imported or exported.
    void rememberContentFile(const QString &path);

    KitState kitState_;
    Ui::MainWindow *ui;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs *dialogs_;
    QTemporaryDir tempDir_;
};

#endif
