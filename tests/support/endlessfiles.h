#pragma once
// Paths that name no regular file, for the readers of files the user names:
// a reader that opens them reads for ever or blocks in the open.
#include <QString>
#include <QStringList>

namespace testsupport {

// The kinds, as row names of a test table: "zero device" (every read
// returns bytes, none reaches an end) and "fifo" (nothing ever writes to
// it: opening it for reading blocks until a writer comes).
QStringList endlessFileKinds();

// Adds a QString column "kind" to the running test's data table and one
// row per kind.
void addEndlessFileRows();

// A path of that kind; a FIFO is made in `folder`. "" if it could not be
// made or the kind is unknown.
QString endlessFile(const QString& kind, const QString& folder);

}  // namespace testsupport
