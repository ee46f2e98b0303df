/*
 * Runs sound conversions either in turn on the calling thread or on workers that draw job numbers
 * from a shared counter. Outcomes are stored by job index, whatever order the jobs end in. The
 * mutex guards outcomes and the finished count, while atomics carry the next job, the first
 * failure and the stop flag. With workers, the calling thread waits and makes the progress and
 * cancel calls itself; the converter runs on several threads at once and must allow that.
 */
#include "parallelconversion.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

UserMessage::Button CollectingReporter::message(const UserMessage &message)
{
    messages.append(message);
    return firstButton(message.buttons);
}

// The reporter's answers are dropped, since the conversion has already gone on with the first
// button.
void replayMessages(const QVector<UserMessage> &messages, Reporter &reporter)
{
    for (const UserMessage &m : messages)
        reporter.message(m);
}

QVector<ConversionOutcome> runConversions(const QVector<ConversionJob> &jobs,
                                          const SoundConverter &convert,
                                          const QVector<ImportedContent> &importedContents,
                                          int threads,
                                          const std::function<void(int finished)> &onProgress,
                                          const std::function<bool()> &cancelled)
{
    const int count = jobs.size();
    QVector<ConversionOutcome> outcomes(count);
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    // Eight threads for three jobs become three; no jobs give 0, which takes the branch below and
    // returns an empty list.
    threads = std::min(threads, count);

    if (threads <= 1) {
        for (int i = 0; i < count; ++i) {
            if (cancelled && cancelled())
                break;
            CollectingReporter reporter;
            reporter.isCancelled = cancelled;
            outcomes[i].ran = true;
            outcomes[i].length =
                convert(jobs[i].key, jobs[i].outputPath, false, importedContents, reporter);
            outcomes[i].messages = reporter.messages;
            if (onProgress)
                onProgress(i + 1);
            if (outcomes[i].length == 0)
                break;
        }
        return outcomes;
    }

    std::atomic<int> next{0};
    // The value count means that no job has failed.
    std::atomic<int> firstFailure{count};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    int finished = 0;

    auto work = [&]() {
        for (;;) {
            const int i = next.fetch_add(1);
            // If job 5 fails while job 3 runs, no job from 6 on is started, but job 3 still
            // finishes and may become the first failure.
            if (i >= count || i > firstFailure.load() || stop.load())
                break;
            CollectingReporter reporter;
            reporter.isCancelled = [&stop] { return stop.load(); };
            const quint32 length =
                convert(jobs[i].key, jobs[i].outputPath, false, importedContents, reporter);
            // Locked only after the conversion, so that conversions run side by side.
            std::lock_guard<std::mutex> lock(mutex);
            outcomes[i].ran = true;
            outcomes[i].length = length;
            outcomes[i].messages = reporter.messages;
            if (length == 0) {
                int seen = firstFailure.load();
                // Lowers firstFailure to i; a failed exchange reloads seen, and the loop ends once
                // a lower index is there.
                while (i < seen && !firstFailure.compare_exchange_weak(seen, i)) {
                }
            }
            ++finished;
            changed.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex);
        changed.notify_all();
    };

    std::vector<std::thread> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);

    // Wait for every job that can still matter: all of them, or those up to the first failure.
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            const int failure = firstFailure.load();
            bool allDone = true;
            // With 10 jobs and job 4 failed, jobs 0 to 4 must have run; without a failure, all 10.
            for (int i = 0; i < std::min(count, failure + 1); ++i) {
                if (!outcomes[i].ran) {
                    allDone = false;
                    break;
                }
            }
            if (allDone || stop.load())
                break;
            // The timeout keeps progress and cancelling going while no job ends.
            changed.wait_for(lock, std::chrono::milliseconds(40));
            const int shown = finished;
            // The callbacks run unlocked, so workers can store results meanwhile.
            lock.unlock();
            if (onProgress)
                onProgress(shown);
            if (cancelled && cancelled())
                stop = true;
            lock.lock();
        }
    }
    // Jobs beyond a failure may still be running; their results are not used.
    for (std::thread &worker : workers)
        worker.join();
    // No lock is needed after the joins. The count can stay below the number of jobs after a
    // failure or a cancel.
    if (onProgress)
        onProgress(finished);
    return outcomes;
}
