#ifndef KITWRIGHT_WINDOWFIXTURE_H
#define KITWRIGHT_WINDOWFIXTURE_H

// The real window for a test class, headless: a temporary folder as the data home and the
// working folder, and for each test a new window that answers through scripted dialogs.
// A test class derives from it beside QObject and calls it from its own test slots.

#include "libraryxml.h"
#include "mainwindow.h"
#include "padpanel.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "wavfile.h"
#include "windowwidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QMimeData>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

class WindowFixture {
protected:
    // For initTestCase: the temporary folder becomes the data home, the settings home and the
    // working folder; false when it cannot.
    bool enterHome()
    {
        if (!home_.isValid())
            return false;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path()));
        return QDir::setCurrent(home_.path());
    }

    // Removes the libraries and settings that earlier tests stored, so that a test starts from
    // empty ones.
    void clearLibraries()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .removeRecursively();
    }

    // Removes the kits that an earlier window kept, so that a window starts with "NewKit".
    static void clearKits() { QFile::remove(libraryFilePath(QStringLiteral("kitstate.json"))); }

    // For init: a new window with new dialogs, resized first when a size is given, shown, and
    // the dialogs' record emptied; false when the window is not exposed. The kits an earlier
    // window kept are removed first unless keepKits.
    bool openWindow(const QSize &size = QSize(), bool keepKits = false)
    {
        if (!keepKits)
            clearKits();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        window_ = std::make_unique<MainWindow>(nullptr, dialogs_.get());
        if (size.isValid())
            window_->resize(size);
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get()))
            return false;
        dialogs_->calls.clear();
        return true;
    }

    // For cleanup.
    void closeWindow()
    {
        window_.reset();
        dialogs_.reset();
    }

    MainWindow &w() { return *window_; }

    // A file of the given bytes in the temporary folder; its native path. A failure ends the
    // test run.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir::toNativeSeparators(home_.filePath(name));
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The bytes of the smallest files that an add accepts: a WAV file of 48 silent mono
    // samples, and a MIDI file of one track that holds only its end.
    static QByteArray usableWav() { return plainWav(QByteArray(96, 0), 48000, 1); }
    static QByteArray usableMidi()
    {
        return QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0", 26);
    }

    void click(const char *button) { widget<QAbstractButton>(w(), button)->click(); }

    // Chooses path in the scripted open dialog and presses Import.
    void import(const QString &path)
    {
        dialogs_->fileAnswers.enqueue({path});
        click("btKitImport");
    }

    // Sends enter, move and drop of a "mimeformat" payload at pos of area.
    void dropAt(QWidget *area, const QPoint &pos, const QByteArray &payload)
    {
        QMimeData mime;
        mime.setData(QStringLiteral("mimeformat"), payload);
        QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QDropEvent drop(pos, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
    }

    // Drops the payload at the centre of input's cell.
    void dropOn(int input, const QByteArray &payload)
    {
        QWidget *area = widget<QWidget>(w(), input < 9 ? "widget_2" : "bottom_widget");
        QGroupBox *box = w().padCells[size_t(input)].box;
        dropAt(area, box->mapTo(area, box->rect().center()), payload);
    }

    // Drops the library item (name, key) at the centre of input's cell.
    void dropOn(int input, const QString &name, const QString &key)
    {
        dropOn(input, dragPayload(name, key));
    }

    // Presses the row of index in view with the mouse; returns the "mimeformat" bytes of the
    // drag that the press started (the drag is cancelled at once), or null bytes when none did.
    QByteArray pressRow(QTreeView *view, const QModelIndex &index)
    {
        QByteArray payload;
        QTimer::singleShot(0, view, [this, &payload] {
            const QList<QDrag *> drags = w().findChildren<QDrag *>();
            if (!drags.isEmpty() && drags.last()->mimeData())
                payload = drags.last()->mimeData()->data(QStringLiteral("mimeformat"));
            QDrag::cancel();
        });
        const QPoint at = view->visualRect(index).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(0);
        return payload;
    }

    QTemporaryDir home_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<MainWindow> window_;
};

#endif
