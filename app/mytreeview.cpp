/*
 * Builds the context menu shared by the list views and handles their mouse presses, and holds a
 * guard that suspends header sizing. The actions are created once on first use, and each view puts
 * the same objects in its own menu, so a new text or a connection reaches all views. A right press
 * raises a global flag before the menu opens, so code run by a chosen action can read it.
 */
#include "mytreeview.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

bool contextPressActive = false;

const ContextActions &contextActions()
{
    // Never deleted: they live as long as the program, beyond the application object.
    static const ContextActions actions{
        new QAction(QStringLiteral("add sound group")),
        new QAction(QStringLiteral("delet sound group/sound")),
        new QAction(QStringLiteral("export sound")),
        new QAction(QStringLiteral("Prepare sounds…")),
        new QAction(QStringLiteral("add midi group")),
        new QAction(QStringLiteral("delete midi group/midi")),
        new QAction(QStringLiteral("export midi")),
    };
    return actions;
}

void translateContextActions()
{
    const ContextActions &a = contextActions();
    // The lookup context is MainWindow, so these literals must match the entries there; without a
    // match the text itself comes back.
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("MainWindow", text);
    };
    a.addSoundGroup->setText(tr("add sound group"));
    a.deleteSound->setText(tr("delet sound group/sound"));
    a.exportSound->setText(tr("export sound"));
    a.addMidiGroup->setText(tr("add midi group"));
    a.deleteMidi->setText(tr("delete midi group/midi"));
    a.exportMidi->setText(tr("export midi"));
}

MyTreeView::MyTreeView(QWidget *parent) : QTreeView(parent), menu_(new QMenu(this))
{
    const ContextActions &a = contextActions();
    menu_->setFixedWidth(200);
    menu_->addAction(a.addSoundGroup);
    menu_->addAction(a.deleteSound);
    menu_->addAction(a.exportSound);
    menu_->addAction(a.prepareSounds);
    menu_->addSeparator();
    menu_->addAction(a.addMidiGroup);
    menu_->addAction(a.deleteMidi);
    menu_->addAction(a.exportMidi);
}

void MyTreeView::mousePressEvent(QMouseEvent *event)
{
    // buttons() holds every button that is down, so a right press with the left still held takes
    // the other branch.
    if (event->buttons() == Qt::RightButton) {
        // The menu runs before the view handles the press, so a chosen action works on the
        // selection as it was before the right click.
        contextPressActive = true;
        menu_->exec(event->globalPos());
    } else {
        contextPressActive = false;
        if (!indexAt(event->pos()).isValid())
            clearSelection();
    }
    QTreeView::mousePressEvent(event);
}

SectionResizePause::SectionResizePause(QHeaderView *header) : header_(header)
{
    for (int i = 0; i < header_->count(); ++i) {
        modes_.append(header_->sectionResizeMode(i));
        header_->setSectionResizeMode(i, QHeaderView::Interactive);
    }
}

SectionResizePause::~SectionResizePause()
{
    // Modes go back by section index, bounded by both counts: with three saved and two sections
    // left, only 0 and 1 are restored, and sections added meanwhile are left alone.
    for (int i = 0; i < modes_.size() && i < header_->count(); ++i)
        header_->setSectionResizeMode(i, modes_.at(i));
}
