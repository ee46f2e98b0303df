#ifndef KITWRIGHT_MYTREEVIEW_H
#define KITWRIGHT_MYTREEVIEW_H

#include <QHeaderView>
#include <QTreeView>
#include <QVector>

class QAction;
class QMenu;

// The actions of the list views' context menu. They exist once for the whole program and
// both views show the same objects; the main window connects them.
struct ContextActions {
    QAction *addSoundGroup;
    QAction *deleteSound;
    QAction *exportSound;
    QAction *prepareSounds; // its text is set by the window, in the window's language
    QAction *addMidiGroup;
    QAction *deleteMidi;
    QAction *exportMidi;
};

// Creates the actions on the first call (main calls it before the application object exists).
const ContextActions &contextActions();

// Gives the actions their texts in the language of the installed catalogue. They are made
// before any catalogue is installed, so the window calls this when it sets up its texts.
void translateContextActions();

// True while the last press on either list view was a right click alone.
extern bool contextPressActive;

// Tree view of the sound and MIDI lists: a context menu on right presses, and a press on empty
// space clears the selection.
class MyTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit MyTreeView(QWidget *parent = nullptr);

    QMenu *contextMenu() const { return menu_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QMenu *menu_;
};

// Keeps a header from measuring its sections while many rows change at once: the sections
// are sized as they were asked to be, once, when the pause ends.
class SectionResizePause {
public:
    explicit SectionResizePause(QHeaderView *header);
    ~SectionResizePause();
    SectionResizePause(const SectionResizePause &) = delete;
    SectionResizePause &operator=(const SectionResizePause &) = delete;

private:
    QHeaderView *header_;
    QVector<QHeaderView::ResizeMode> modes_;
};

#endif
