#pragma once
// Every data file lies in the data folder, never the working directory: the
// folder of the executable where the program may write there, otherwise the
// user's own folder for the program.

#include <QString>
#include <QStringList>

namespace platform {

// The lock of the copy of the program that runs on a data folder.
inline constexpr char kLockFile[] = "blokada.lck";

// The data folder, ending with a separator.
QString dataFolder();
// The data folder followed by the file name.
QString dataPath(const QString& fileName);
// Points the data folder elsewhere; tests use it, the program never does.
void setDataFolder(const QString& folder);

// The data files the program comes with, which a new data folder is given.
QStringList shippedDataFiles();

// Where a run of the program keeps its data, and where its shipped files are.
struct DataFolderChoice {
    QString folder;   // ending with a separator
    QString shipped;  // ending with a separator
};
// The program's own folder when the program may write there and was not
// installed with its shipped files in a folder of their own (`shippedRelative`,
// from the program's folder); otherwise `userFolder`.
DataFolderChoice chooseDataFolder(const QString& programFolder, const QString& userFolder,
                                  const QString& shippedRelative);

// Each user's own folder for the program's data: ~/.local/share/tarvena/dane
// on Linux, beside (not in) the folder an installation in ~/.local keeps its
// shipped files in; %APPDATA%/Tarvena (QStandardPaths' AppDataLocation) on
// Windows.
QString userDataFolder();
// Where earlier versions kept each user's data: AppDataLocation, which on
// Linux is ~/.local/share/Tarvena, a name that differs from the installed
// program's own share/tarvena only in case. The same as userDataFolder() on
// Windows.
QString earlierUserDataFolder();

// What became of the folder the user's data lay in before.
enum class EarlierFolder {
    None,       // there is none, or it is the user's folder itself
    Moved,      // moved whole to the user's folder
    BothThere,  // not moved: the user's folder is there too, and is used
    InUse,      // not moved: a copy of the program runs on it; it is used
    Kept,       // not moved: the move cannot be made; it is used
};
struct UserFolder {
    QString folder;  // the folder to use, without a separator at its end
    EarlierFolder earlier = EarlierFolder::None;
};
// Moves the earlier folder whole to `folder` (one rename, never over
// anything there) when nothing is there yet and no copy of the program runs
// on it. The user's data are never split between the two nor hidden: while
// the earlier folder cannot be moved, it is the folder to use.
UserFolder takeOverEarlierFolder(const QString& earlier, const QString& folder);

// At start-up, before the data folder is locked: chooses it for this run, the
// user's folder being userDataFolder() (the earlier one moved there first),
// which is made when needed.
struct PreparedFolder {
    QString folder;     // native separators
    bool made = false;  // false when the folder cannot be made
    EarlierFolder earlier = EarlierFolder::None;
    QString earlierFolder;  // native separators
};
PreparedFolder prepareDataFolder();

// Writes each shipped data file that the data folder lacks, the files there
// left as they are; nothing when both are one folder. False when one cannot
// be read or written; `failedFile` names it.
bool seedDataFolder(const DataFolderChoice& choice, QString* failedFile = nullptr);
// The same for the folder prepareDataFolder chose.
bool seedDataFolder(QString* failedFile = nullptr);

}  // namespace platform
