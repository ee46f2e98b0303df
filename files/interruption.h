#ifndef KITWRIGHT_INTERRUPTION_H
#define KITWRIGHT_INTERRUPTION_H

// What a run that is interrupted must not leave behind: the new files it is writing, its
// temporary folders and its child processes. Writers register them while they exist; a console
// program that calls endOnSignalsWithCleanup() then answers SIGINT, SIGTERM and SIGHUP by
// stopping the children (by their process ids), removing the files and folders and ending by
// the same signal. Everything here may be called from any thread.

#include <QString>

void registerPartialFile(const QString &path);
void releasePartialFile(const QString &path);
void registerTemporaryFolder(const QString &path);
void releaseTemporaryFolder(const QString &path);
// A child registered after a signal has begun the clean-up is stopped at once.
void registerChildProcess(qint64 pid);
void releaseChildProcess(qint64 pid);

// Installs the handlers (each only writes the signal's number into a pipe) and the thread that
// reads the pipe and does the clean-up. A signal that is ignored when this is called stays
// ignored (nohup). Once per process; later calls do nothing.
void endOnSignalsWithCleanup();

// The marker of a sibling or folder that this program makes for a while: ".kitwright-<pid>-"
// for a new file beside its target, "kitwright-<pid>-" for a temporary folder.
QString partialFilePrefix();
QString temporaryFolderPrefix();

// Removes, in `folder`, the new files (partialFile true) or the temporary folders of runs of
// this program whose process no longer exists: what a SIGKILL left. Returns how many it removed.
int removeStaleLeftovers(const QString &folder, bool partialFiles);

#endif
