#pragma once
// A fresh data folder for one test; the program's files are read and written there.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();

    QString path(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    // Copies a fixture file of the test's folder into the data folder.
    void copyFixture(const QString& fixturePath, const QString& name) const;

private:
    QTemporaryDir dir_;
};
