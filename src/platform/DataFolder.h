#pragma once
// Every data file lies in the folder of the executable, never the working directory.

#include <QString>

namespace platform {

// The data folder, ending with a separator.
QString dataFolder();
// The data folder followed by the file name.
QString dataPath(const QString& fileName);
// Points the data folder elsewhere; tests use it, the program never does.
void setDataFolder(const QString& folder);

}  // namespace platform
