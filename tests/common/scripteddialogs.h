#ifndef KITWRIGHT_SCRIPTEDDIALOGS_H
#define KITWRIGHT_SCRIPTEDDIALOGS_H

#include "dialogs.h"

#include <QQueue>
#include <QVector>
#include <functional>

#include <functional>

// Dialogs for tests: records every call and answers from queues instead of showing anything,
// and records the progress shown, apart from the calls.
// An empty answer queue gives the "cancel" answer (first of the offered buttons for a
// message box, an empty text or file list otherwise).
class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        QString kind; // "information", "warning", "question", "getText", "openFiles", ...
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QString dir; // the folder or path a file dialog opened at
    };

    QVector<Call> calls;
    QQueue<QMessageBox::StandardButton> buttonAnswers;
    QQueue<QString> textAnswers;
    QQueue<QStringList> fileAnswers; // for every file and directory dialog
    QStringList progressShown;       // title + "|" + label of each progress shown
    QVector<int> progressValues;     // each value set while a progress is shown, in order
    bool progressOpen = false;       // shown and not closed since
    // Each choice the "Prepare sounds…" dialog was opened on, and the answers: a choice is
    // taken as if the user left the dialog so with OK; none left is Cancel.
    QVector<PreparationChoice> preparationShown;
    QQueue<PreparationChoice> preparationAnswers;
    // Runs once inside the next message box, as what the user does while it is open.
    std::function<void()> whileNextMessageOpen;
    QVector<int> textLimits;          // the maxLength of each getText, in order
    int cancelAt = -1;                // a value from which on the progress is cancelled (-1 never)
    std::function<bool()> cancelWhen; // asked at each value: true cancels the progress
    bool cancelled = false;           // cancelled since the progress was shown

    QMessageBox::StandardButton message(const UserMessage &m, QMessageBox::StandardButton) override
    {
        static const char *const names[] = {"information", "warning", "question"};
        calls.append({QString::fromLatin1(names[int(m.kind)]),
                      m.title,
                      m.text,
                      QMessageBox::StandardButtons(int(m.buttons)),
                      {}});
        if (whileNextMessageOpen) {
            const std::function<void()> act = std::move(whileNextMessageOpen);
            whileNextMessageOpen = nullptr;
            act();
        }
        if (!buttonAnswers.isEmpty())
            return buttonAnswers.dequeue();
        return QMessageBox::StandardButton(firstButton(m.buttons));
    }
    void showProgress(const QString &title, const QString &label) override
    {
        progressShown.append(title + QLatin1Char('|') + label);
        progressOpen = true;
        cancelled = false;
    }
    void setProgress(int value) override
    {
        if (!progressOpen)
            return;
        progressValues.append(value);
        if ((cancelAt >= 0 && value >= cancelAt) || (cancelWhen && cancelWhen()))
            cancelled = true;
    }
    void closeProgress() override
    {
        progressOpen = false;
        cancelled = false;
    }
    bool progressCancelled() const override { return progressOpen && cancelled; }
    void cancelProgress() override
    {
        if (progressOpen)
            cancelled = true;
    }
    bool editPreparation(PreparationChoice &choice) override
    {
        calls.append({QStringLiteral("prepare"), choice.groupName, QString(), {}, {}});
        preparationShown.append(choice);
        if (preparationAnswers.isEmpty())
            return false;
        choice = preparationAnswers.dequeue();
        return true;
    }
    QString getText(const QString &title, const QString &label, const QString &, bool *ok,
                    int maxLength) override
    {
        calls.append({QStringLiteral("getText"), title, label, {}, {}});
        textLimits.append(maxLength);
        const bool answered = !textAnswers.isEmpty();
        if (ok)
            *ok = answered;
        return answered ? textAnswers.dequeue() : QString();
    }
    QStringList getOpenFileNames(const QString &caption, const QString &dir,
                                 const QString &filter) override
    {
        calls.append({QStringLiteral("openFiles"), caption, filter, {}, dir});
        return fileAnswers.isEmpty() ? QStringList() : fileAnswers.dequeue();
    }
    QString getOpenFileName(const QString &caption, const QString &dir,
                            const QString &filter) override
    {
        calls.append({QStringLiteral("openFile"), caption, filter, {}, dir});
        return first();
    }
    QString getSaveFileName(const QString &caption, const QString &dir, const QString &filter,
                            const QString &) override
    {
        calls.append({QStringLiteral("saveFile"), caption, filter, {}, dir});
        return first();
    }
    QString getExistingDirectory(const QString &caption, const QString &dir) override
    {
        calls.append({QStringLiteral("directory"), caption, QString(), {}, dir});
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
