#pragma once
// A file's bytes, read or written whole, for tests that set up or inspect a
// folder of the program from outside it.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <string>

// Empty when the file cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every entry below a folder: a file's bytes, a link's target, "<folder>".
inline QMap<QString, QByteArray> folderTree(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo f(path);
        const QString name = QDir(folder).relativeFilePath(path);
        if (f.isSymLink())
            out[name] = "-> " + QFile::encodeName(f.symLinkTarget());
        else if (f.isDir())
            out[name] = "<folder>";
        else
            out[name] = fileBytes(path);
    }
    return out;
}

// A folder's entries one a line, for a readable failure.
inline std::string describeTree(const QMap<QString, QByteArray>& entries) {
    std::string out;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        out += it.key().toStdString() + ": " + it.value().left(60).toStdString() + "\n";
    return out;
}
