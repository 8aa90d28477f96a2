#pragma once
// Opening a connection to the lab server as every PostgreSQL client does:
// what the settings name is passed on, and everything they leave out is
// taken by libpq from its environment (PGSERVICE, PGHOST, PGPORT,
// PGDATABASE, PGUSER, PGPASSWORD, PGPASSFILE, PGSSLMODE, ...) and from
// ~/.pgpass and pg_service.conf. A password is never written anywhere.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace serwer {

struct UstawieniaPolaczenia {
    QString host;        // empty: PGHOST, then the local socket
    int port = -1;       // -1: PGPORT, then 5432
    QString baza;        // empty: PGDATABASE, then the user's name
    QString uzytkownik;  // empty: PGUSER, then the system user's name
    QString haslo;       // kept in memory only; empty: PGPASSWORD, then ~/.pgpass
    // Further libpq parameters, "klucz=wartość" each: "service=lab",
    // "sslmode=verify-full", "sslrootcert=/etc/tarvena/ca.crt"...
    QStringList opcje;
    // The name the server shows for this client (pg_stat_activity) unless
    // the settings name one of their own.
    QString nazwaProgramu = QStringLiteral("tarvena");
};

// A connection under `nazwaPolaczenia` (Qt's name for it), open; false with
// the reason in Polish, the server's own words in brackets, and no
// connection kept under that name.
bool polacz(const UstawieniaPolaczenia& ustawienia, const QString& nazwaPolaczenia, QSqlDatabase& db, QString& blad);

// Who is connected to which database where, for messages: "ola@tarvena
// (serwer 127.0.0.1:5432)" or "... (gniazdo lokalne)".
QString opisPolaczenia(QSqlDatabase& db);

// The server's words of a failed statement or connection, in one line.
QString slowaSerwera(const QSqlError& blad);

// The connection was lost (the server stopped, the network went away), as
// opposed to a statement the server refused.
bool polaczenieUtracone(QSqlDatabase& db, const QSqlError& blad);

}  // namespace serwer
