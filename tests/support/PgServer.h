#pragma once
// A PostgreSQL server of the tests' own: initdb and the server in a
// temporary folder, as the user postgres when the tests run as root, on a
// unix socket in that folder and a free loopback port (TLS on, with a
// certificate of a CA made for it), stopped and removed at the end. The
// server dies with the test process, even when that crashes (the parent's
// death is its shutdown signal).
//
// One server for a whole test binary (serwerTestow()), a fresh database for
// each test (nowaBaza()). Missing PostgreSQL binaries fail the test: the
// tests' machine must have them (Debian's postgresql package).

#include "store/server/Connection.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class PgServer {
public:
    // The superuser initdb makes, with a password for connections over TCP
    // (the socket needs none).
    static constexpr char kAdmin[] = "tarvena_admin";
    static constexpr char kHasloAdmina[] = "haslo-admina";

    PgServer();
    ~PgServer();

    // False with the reason (in `blad`) when it cannot be started.
    bool uruchom(QString& blad);
    // Stopped as a fast shutdown, and its folder removed.
    void zatrzymaj();
    // What a crash of the server does: every connection cut, nothing
    // flushed (pg_ctl stop -m immediate).
    bool zatrzymajNatychmiast(QString& blad);
    // Started again on the same folder and port after a stop.
    bool uruchomPonownie(QString& blad);

    QString gniazdo() const;  // the folder of its unix socket
    int port() const { return port_; }
    QString folder() const;
    QString plikCa() const;  // the CA its certificate is signed by
    QString innyCa() const;  // a CA it has nothing to do with

    // A new empty database (UTF8), owned by `wlasciciel` (the superuser
    // when empty); returns its name.
    QString nowaBaza(const QString& wlasciciel = QString(), const QString& kodowanie = QStringLiteral("UTF8"));
    // Settings for a connection over the socket as `uzytkownik` (the
    // superuser when empty).
    serwer::UstawieniaPolaczenia ustawienia(const QString& baza, const QString& uzytkownik = QString()) const;
    // libpq's environment for a program run on `baza` as `uzytkownik`, with
    // no other PG variable of the machine's.
    QProcessEnvironment srodowisko(const QString& baza, const QString& uzytkownik = QString()) const;
    // psql -c `sql` as `uzytkownik`; its exit code, with what it printed.
    int psql(const QString& baza, const QString& uzytkownik, const QString& sql, QString* wyjscie = nullptr,
             QString* bledy = nullptr) const;
    // One of PostgreSQL's client programs (createuser, psql...) run on `baza`
    // as the superuser; its exit code, with what it printed.
    int klient(const char* program, const QStringList& argumenty, const QString& baza,
               QString* wyjscie = nullptr) const;
    // The superuser's psql; fails the test on error.
    QString sql(const QString& baza, const QString& polecenie) const;

private:
    bool uruchomSerwer(QString& blad);
    // A program of PostgreSQL's run to its end as the server's user.
    int uruchomJakoSerwer(const QStringList& polecenie, QString* wyjscie = nullptr) const;
    QString bin(const char* program) const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> serwer_;
    QString bin_;
    int port_ = 0;
    int bazy_ = 0;
};

// The server of this test binary, started at its first use; a start that
// fails fails the test that asked.
PgServer& serwerTestow();
