// The connection is taken as every PostgreSQL client takes it: what the
// settings leave out comes from libpq's environment and password file, and
// a connection with sslmode=verify-full reaches only the server whose
// certificate the lab's CA signed.

#include "SerwerTestowy.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace serwer;

namespace {

// libpq's variables of the test alone, put back afterwards.
class ZmienneLibpq {
public:
    // Every variable starting with PG is recorded first, so one set in the surrounding shell (a
    // password, a host) cannot reach the test. The keys of ustaw are recorded too. Then every
    // recorded variable is unset and only ustaw is set. Recording has to come before the
    // unsetting, or the destructor would have nothing to put back.
    explicit ZmienneLibpq(const std::map<QByteArray, QByteArray>& ustaw) {
        for (const QString& k : QProcessEnvironment::systemEnvironment().keys())
            if (k.startsWith("PG")) zapamietaj(k.toLocal8Bit());
        for (const auto& [k, v] : ustaw) zapamietaj(k);
        for (const QByteArray& k : stare_.keys()) qunsetenv(k.constData());
        for (const auto& [k, v] : ustaw) qputenv(k.constData(), v);
    }
    // Each recorded variable is unset, then set again only if it existed before. A variable the
    // test added that was absent before is gone afterwards, and one that was set to an empty value
    // comes back empty rather than absent.
    ~ZmienneLibpq() {
        for (auto it = stare_.cbegin(); it != stare_.cend(); ++it) {
            qunsetenv(it.key().constData());
            if (it.value()) qputenv(it.key().constData(), *it.value());
        }
    }

private:
    // The first record of a name wins, so a key that is both in the environment and in ustaw keeps
    // its value from before any change. nullopt marks a variable that was not set at all, as
    // distinct from one set to an empty string.
    void zapamietaj(const QByteArray& k) {
        if (stare_.contains(k)) return;
        stare_[k] = qEnvironmentVariableIsSet(k.constData()) ? std::optional(qgetenv(k.constData())) : std::nullopt;
    }
    QMap<QByteArray, std::optional<QByteArray>> stare_;
};

// One value a connection tells of itself.
QString zapytaj(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    // A failed query or an empty result gives the marker text instead of a value, so the failing
    // expectation shows that the query itself failed.
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("(błąd)");
}

class Polaczenie : public NaSerwerze {
protected:
    // The handle is reset before removeDatabase because Qt warns and keeps the connection while
    // any QSqlDatabase still refers to it.
    void TearDown() override {
        proba_.close();
        proba_ = QSqlDatabase();
        QSqlDatabase::removeDatabase("proba");
        NaSerwerze::TearDown();
    }
    // Each test uses one probe connection under this fixed name, which TearDown removes.
    bool polaczProbe(const UstawieniaPolaczenia& u, QString& blad) { return polacz(u, "proba", proba_, blad); }
    QSqlDatabase proba_;
};

}  // namespace

TEST_F(Polaczenie, WhatTheSettingsLeaveOutComesFromLibpqsEnvironment) {
    // Host (the server's socket path), port, database and user come only from these variables, so
    // the empty settings below can reach the server only through libpq's environment.
    const ZmienneLibpq env({{"PGHOST", serwer_->gniazdo().toLocal8Bit()},
                            {"PGPORT", QByteArray::number(serwer_->port())},
                            {"PGDATABASE", baza_.toLocal8Bit()},
                            {"PGUSER", PgServer::kAdmin}});
    QString blad;
    ASSERT_TRUE(polaczProbe(UstawieniaPolaczenia(), blad)) << blad.toStdString();
    EXPECT_EQ(zapytaj(proba_, "SELECT current_database() || ' ' || current_user"), baza_ + " tarvena_admin");
    // A socket host is described as a local socket, not as a host and port.
    EXPECT_EQ(opisPolaczenia(proba_), QStringLiteral("tarvena_admin@%1 (gniazdo lokalne)").arg(baza_));
}

TEST_F(Polaczenie, APasswordComesFromThePasswordFile) {
    QTemporaryDir dir;
    const QString plik = dir.filePath("pgpass");
    UstawieniaPolaczenia u = serwer_->ustawienia(baza_);
    u.host = QStringLiteral("127.0.0.1");
    QString blad;
    {
        // The file that PGPASSFILE names does not exist yet, so the connection fails with libpq's
        // "no password supplied" inside the program's message.
        const ZmienneLibpq env({{"PGPASSFILE", plik.toLocal8Bit()}});
        EXPECT_FALSE(polaczProbe(u, blad));
        EXPECT_TRUE(blad.startsWith("Nie można połączyć się z serwerem bazy danych (")) << blad.toStdString();
        EXPECT_TRUE(blad.contains("no password supplied")) << blad.toStdString();
    }
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A password-file line is host:port:database:user:password, and the star matches any database
    // name.
    f.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n")
                .arg(serwer_->port())
                .arg(PgServer::kAdmin, PgServer::kHasloAdmina)
                .toUtf8());
    f.close();
    // libpq ignores a password file that group or others can read, so access is narrowed to the
    // owner before use.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const ZmienneLibpq env({{"PGPASSFILE", plik.toLocal8Bit()}});
    ASSERT_TRUE(polaczProbe(u, blad)) << blad.toStdString();
    EXPECT_EQ(zapytaj(proba_, "SELECT current_user"), "tarvena_admin");
    EXPECT_TRUE(opisPolaczenia(proba_).endsWith(QStringLiteral("(serwer 127.0.0.1:%1)").arg(serwer_->port())));
}

TEST_F(Polaczenie, VerifyFullReachesOnlyTheServerTheLabsCaVouchesFor) {
    struct Przypadek {
        QString host;
        QString ca;
        bool laczy;
        const char* komunikat;
    };
    // Both the host name and the address must pass verify-full with the lab's CA, so the server's
    // certificate covers both. The same server checked against another CA must be refused.
    const Przypadek przypadki[] = {
        {"localhost", serwer_->plikCa(), true, ""},
        {"127.0.0.1", serwer_->plikCa(), true, ""},
        {"localhost", serwer_->innyCa(), false, "certificate verify failed"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE((p.host + " " + p.ca).toStdString());
        UstawieniaPolaczenia u = serwer_->ustawienia(baza_);
        u.host = p.host;
        u.haslo = PgServer::kHasloAdmina;
        // verify-full checks the chain against sslrootcert and the host against the certificate.
        u.opcje = QStringList{"sslmode=verify-full", "sslrootcert=" + p.ca};
        QString blad;
        EXPECT_EQ(polaczProbe(u, blad), p.laczy) << blad.toStdString();
        if (p.laczy)
            EXPECT_EQ(zapytaj(proba_, "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"), "true");
        else
            EXPECT_TRUE(blad.contains(p.komunikat)) << blad.toStdString();
        // Closed so the next case opens the probe anew under the same name.
        proba_.close();
    }
}

TEST_F(Polaczenie, OptionsReachLibpqWithTheirSpacesAndQuotes) {
    struct Przypadek {
        QStringList opcje;
        const char* nazwa;  // what the server is told the client is; nullptr: refused
    };
    // Without options the server sees the default name. A value with spaces, quotes and a
    // backslash must arrive unchanged. fallback_application_name replacing the default shows that
    // the default is itself only a fallback. A semicolon, or an option with no equals sign, must
    // be refused.
    const Przypadek przypadki[] = {
        {{}, "tarvena"},
        {{"application_name=Stanowisko 2 'A' \\B"}, "Stanowisko 2 'A' \\B"},
        {{"connect_timeout=5", "fallback_application_name=inny"}, "inny"},
        {{"application_name=a;b"}, nullptr},
        {{"bez_znaku_rownosci"}, nullptr},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opcje.join(' ').toStdString());
        UstawieniaPolaczenia u = serwer_->ustawienia(baza_);
        u.opcje = p.opcje;
        QString blad;
        ASSERT_EQ(polaczProbe(u, blad), p.nazwa != nullptr) << blad.toStdString();
        if (p.nazwa)
            EXPECT_EQ(zapytaj(proba_, "SHOW application_name"), QString::fromUtf8(p.nazwa));
        else
            EXPECT_TRUE(blad.startsWith("Nieprawidłowy parametr") || blad.contains("nie może zawierać znaku \";\""))
                << blad.toStdString();
        proba_.close();
    }
}

TEST_F(Polaczenie, AServerThatNeverAnswersIsGivenUpAfterTheTimeoutNotWaitedForForever) {
    // Takes the connection and says nothing, as a server behind a network
    // that went silent: the kernel completes the handshake, no one answers.
    const int gniazdo = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(gniazdo, 0);
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname reads back
    // into adres.
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dlugosc = sizeof adres;
    ASSERT_EQ(::bind(gniazdo, reinterpret_cast<sockaddr*>(&adres), sizeof adres), 0);
    // The socket listens but never accepts. The kernel completes the TCP handshake for the
    // backlog, but no startup reply ever comes.
    ASSERT_EQ(::listen(gniazdo, 8), 0);
    ASSERT_EQ(::getsockname(gniazdo, reinterpret_cast<sockaddr*>(&adres), &dlugosc), 0);
    struct Przypadek {
        QStringList opcje;
        int odMs, doMs;  // how long it waits: the program's 10 s, or the lab's own
    };
    // Without options the wait must fall between 9 and 60 s, around the program's 10 s. With
    // connect_timeout=2 it must fall between 1.5 and 9 s, which shows that a given timeout
    // replaces the default.
    for (const Przypadek& p : {Przypadek{{}, 9000, 60000}, Przypadek{{"connect_timeout=2"}, 1500, 9000}}) {
        SCOPED_TRACE(p.opcje.join(' ').toStdString());
        UstawieniaPolaczenia u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = ntohs(adres.sin_port);
        // Database and user only need to be present, since nothing reaches a server.
        u.baza = u.uzytkownik = QStringLiteral("nikt");
        u.opcje = p.opcje;
        QElapsedTimer czas;
        czas.start();
        QString blad;
        EXPECT_FALSE(polaczProbe(u, blad));
        EXPECT_GE(czas.elapsed(), p.odMs);
        EXPECT_LE(czas.elapsed(), p.doMs);
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można połączyć się z serwerem bazy danych")))
            << blad.toStdString();
    }
    ::close(gniazdo);
}
