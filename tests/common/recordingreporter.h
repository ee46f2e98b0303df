#ifndef KITWRIGHT_RECORDINGREPORTER_H
#define KITWRIGHT_RECORDINGREPORTER_H

// A reporter that records every message and progress value that a user would see, and answers
// as a reporter that cannot ask does: with the first offered button.

#include "reporter.h"

#include <QStringList>
#include <QVector>

class RecordingReporter : public Reporter {
public:
    UserMessage::Button message(const UserMessage &message) override
    {
        messages.append(message);
        return firstButton(message.buttons);
    }
    // Each value once, as a progress dialog shows a repeated value.
    void progress(int value) override
    {
        if (values.isEmpty() || values.last() != value)
            values.append(value);
    }
    QStringList texts() const
    {
        QStringList all;
        for (const UserMessage &m : messages)
            all.append(m.text);
        return all;
    }

    QVector<UserMessage> messages;
    QVector<int> values;
};

#endif
