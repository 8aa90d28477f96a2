#pragma once
// Moving the lab's data between a data folder and the server, whole: import
// takes a folder into an empty database in one transaction; export writes
// the server's data into a folder in the program's own formats, byte for
// byte, from one snapshot of the server.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace serwer {

// What was moved, for the message.
struct WynikPrzeniesienia {
    qint64 czujniki = 0;
    qint64 sprawdzenia = 0;
    qint64 daneSwiadectw = 0;
    bool teksty = false;
    bool budzet = false;
    bool naglowek = false;
    QStringList pliki;     // the files read (import) or written (export)
    QStringList usuniete;  // export: files removed, their kind not on the server
};

// The folder's files into the server's empty database. Refuses, changing
// nothing, a folder that cannot be read whole or given back byte for byte,
// a check of no gauge, a database that holds data already, and a schema
// other than this program's (an older one is upgraded first). False with
// the reason in Polish.
bool importujFolder(QSqlDatabase& db, const QString& folder, WynikPrzeniesienia& wynik, QString& blad);

// The server's data into the folder (made when missing): the files of the
// kinds the server holds are replaced together, the others removed.
// Refuses a folder on which the program runs.
bool eksportujFolder(QSqlDatabase& db, const QString& folder, WynikPrzeniesienia& wynik, QString& blad);

// "Przeniesiono na serwer: 3 czujniki, 12 sprawdzeń, ..."
QString opisImportu(const WynikPrzeniesienia& wynik);
QString opisEksportu(const WynikPrzeniesienia& wynik, const QString& folder);

}  // namespace serwer
