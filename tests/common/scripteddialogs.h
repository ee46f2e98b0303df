#ifndef KITWRIGHT_SCRIPTEDDIALOGS_H
#define KITWRIGHT_SCRIPTEDDIALOGS_H

#include "dialogreporter.h"
#include "dialogs.h"

#include <QQueue>
#include <QVector>

#include <functional>

// Dialogs for tests: records every call and answers from queues instead of showing anything,
// and the progress values that the window's reporter shows.
// An empty answer queue gives the "cancel" answer (first of the offered buttons for a
// message box, an empty text or file list otherwise).
class ScriptedDialogs : public Dialogs, public ProgressObserver {
public:
    struct Call {
        QString kind; // "information", "warning", "question", "getText", "openFiles", ...
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    QVector<Call> calls;
    QQueue<QMessageBox::StandardButton> buttonAnswers;
    QQueue<QString> textAnswers;
    QQueue<QStringList> fileAnswers;     // for every file and directory dialog
    QVector<int> progressValues;         // each value shown, in order
    std::function<void(int)> onProgress; // run at each value, before it is shown

    void progressShown(int value) override
    {
        progressValues.append(value);
        if (onProgress)
            onProgress(value);
    }

    QMessageBox::StandardButton message(Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        static const char *const names[] = {"information", "warning", "question"};
        calls.append({QString::fromLatin1(names[int(kind)]), title, text, buttons});
        if (!buttonAnswers.isEmpty())
            return buttonAnswers.dequeue();
        for (int bit = 0; bit < 32; ++bit) {
            const auto b = QMessageBox::StandardButton(1u << bit);
            if (buttons & b)
                return b;
        }
        return QMessageBox::NoButton;
    }
    QString getText(const QString &title, const QString &label, const QString &, bool *ok) override
    {
        calls.append({QStringLiteral("getText"), title, label, {}});
        const bool answered = !textAnswers.isEmpty();
        if (ok)
            *ok = answered;
        return answered ? textAnswers.dequeue() : QString();
    }
    QStringList getOpenFileNames(const QString &caption, const QString &,
                                 const QString &filter) override
    {
        calls.append({QStringLiteral("openFiles"), caption, filter, {}});
        return fileAnswers.isEmpty() ? QStringList() : fileAnswers.dequeue();
    }
    QString getOpenFileName(const QString &caption, const QString &, const QString &filter) override
    {
        calls.append({QStringLiteral("openFile"), caption, filter, {}});
        return first();
    }
    QString getSaveFileName(const QString &caption, const QString &, const QString &filter) override
    {
        calls.append({QStringLiteral("saveFile"), caption, filter, {}});
        return first();
    }
    QString getExistingDirectory(const QString &caption, const QString &) override
    {
        calls.append({QStringLiteral("directory"), caption, QString(), {}});
        return first();
    }

private:
    QString first()
    {
        if (fileAnswers.isEmpty())
            return QString();
        const QStringList answer = fileAnswers.dequeue();
        return answer.value(0);
    }
};

#endif
