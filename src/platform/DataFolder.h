#pragma once
// Every data file lies in the data folder, never the working directory: the
// folder of the executable where the program may write there, otherwise the
// user's own folder for the program.

#include <QString>
#include <QStringList>

namespace platform {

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

// At start-up, before the data folder is locked: chooses it for this run, the
// user's folder being QStandardPaths' AppDataLocation (~/.local/share/Tarvena),
// which is made when needed. False when it cannot be made; `folder` names it.
bool prepareDataFolder(QString* folder = nullptr);

// Writes each shipped data file that the data folder lacks, the files there
// left as they are; nothing when both are one folder. False when one cannot
// be read or written; `failedFile` names it.
bool seedDataFolder(const DataFolderChoice& choice, QString* failedFile = nullptr);
// The same for the folder prepareDataFolder chose.
bool seedDataFolder(QString* failedFile = nullptr);

}  // namespace platform
