#pragma once
// The names the file layer gives its own files in a data folder: a new
// version beside its file, the old one set aside during a replacement, and
// the two notes of a write not yet finished, which block every other write
// until the next start has dealt with them.

#include "platform/FileSystem.h"

#include <QDir>
#include <QString>

namespace platform::files {

inline constexpr char kScratchSuffix[] = ".nowy";
inline constexpr char kBackupSuffix[] = ".stary";
// The note of a replacement of files together (ReplaceTogether.cpp).
inline constexpr char kMarkerName[] = "zamiana.tvr";
// The note of an append (AppendWhole.cpp).
inline constexpr char kAppendNoteName[] = "dopisanie.tvr";

// A note of an unfinished write lies in the folder.
inline bool notePending(const QString& folder) {
    const QDir dir(folder);
    return exists(dir.filePath(QLatin1String(kMarkerName))) || exists(dir.filePath(QLatin1String(kAppendNoteName)));
}

}  // namespace platform::files
