#ifndef KITWRIGHT_PARALLELCONVERSION_H
#define KITWRIGHT_PARALLELCONVERSION_H

// Library sounds converted on worker threads, one converter run per thread at a time, each with
// a reporter of its own that keeps its messages. The caller's thread meanwhile reports progress,
// and afterwards replays the messages of the first failure in job order, so that what the user
// sees does not depend on which conversion ended first.

#include "generationinput.h"

#include <QVector>

// A reporter that keeps messages (answering with the first offered button), drops progress and
// tells a conversion to stop once isCancelled says so.
class CollectingReporter : public Reporter {
public:
    UserMessage::Button message(const UserMessage &message) override;
    bool cancelled() override { return isCancelled && isCancelled(); }
    QVector<UserMessage> messages;
    std::function<bool()> isCancelled;
};

struct ConversionJob {
    QString key;
    QString outputPath;
};

struct ConversionOutcome {
    bool ran = false;
    quint32 length = 0; // 0: failed
    QVector<UserMessage> messages;
};

// Runs the jobs, `threads` at a time (0: one per processor core; 1: on the calling thread).
// Jobs after the first failure in job order are not started. `onProgress` is called on the
// calling thread with the number of jobs finished, at least every few tens of milliseconds.
// `cancelled` is asked on the calling thread as often (on one thread: by the conversion while
// it waits for ffmpeg); once it is true no job starts and the running ones are stopped and
// waited for.
QVector<ConversionOutcome> runConversions(const QVector<ConversionJob> &jobs,
                                          const SoundConverter &convert,
                                          const QVector<ImportedContent> &importedContents,
                                          int threads,
                                          const std::function<void(int finished)> &onProgress,
                                          const std::function<bool()> &cancelled = {});

// Shows the collected messages through the reporter, in order.
void replayMessages(const QVector<UserMessage> &messages, Reporter &reporter);

#endif
