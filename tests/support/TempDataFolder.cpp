/*
 * Points the program's data folder at a fresh temporary folder for the object's lifetime and
 * clears that setting when the object ends. Each helper resolves its file name inside that folder.
 * In write and copyFixture, a failed ASSERT_TRUE returns only from the helper, not from the
 * calling test.
 */
#include "support/TempDataFolder.h"

#include "platform/DataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

TempDataFolder::TempDataFolder() { platform::setDataFolder(dir_.path()); }

TempDataFolder::~TempDataFolder() { platform::setDataFolder(QString()); }

QString TempDataFolder::path(const QString& name) const { return dir_.filePath(name); }

void TempDataFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray TempDataFolder::read(const QString& name) const {
    QFile f(path(name));
    // A missing or unreadable file reads as empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TempDataFolder::exists(const QString& name) const { return QFile::exists(path(name)); }

void TempDataFolder::copyFixture(const QString& fixturePath, const QString& name) const {
    QFile f(fixturePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fixturePath.toStdString();
    write(name, f.readAll());
}
