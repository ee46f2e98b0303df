#ifndef KITWRIGHT_CLI_CLIFAILURE_H
#define KITWRIGHT_CLI_CLIFAILURE_H

// Every failure that kitwright-cli reports is one line on standard error:
//   kitwright-cli: <what> <path>: <reason>
// <what> says what could not be done, <path> names the file as it was given, and <reason> says
// why in one line (control characters escaped).

#include <QString>

// What could not be done.
constexpr const char kCannotRead[] = "cannot read";   // an input is missing or unusable
constexpr const char kCannotWrite[] = "cannot write"; // an output cannot be written
constexpr const char kCannotBuild[] = "cannot build"; // generation stopped
constexpr const char kDamaged[] = "damaged";          // verify found a problem in the file

// A message text as the reason of one line: ffmpeg's output in it cut to its error lines, its
// lines joined by " / " (by a space after a colon), empty lines left out.
QString failureReason(const QString &text);

// The failure's line, without the line break.
QString failureLine(const char *what, const QString &path, const QString &reason);

// Writes the failure's line to standard error; returns 1, the exit status of an unusable input
// or a failed write.
int reportFailure(const char *what, const QString &path, const QString &reason);

#endif
