// A Windows bench on the lab server: over TCP, with sslmode=verify-full and
// the lab's CA, the schema is made, a gauge added and a check stored and
// read back; a server whose certificate the given CA did not sign, or whose
// certificate bears another name, is refused. Run under Wine by the Linux
// test test_store_wine, which starts the server and names it in libpq's own
// variables (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD), the lab's CA
// in TARVENA_TEST_CA and another CA in TARVENA_TEST_INNY_CA; skipped
// without them.

#include "store/FolderyTestowe.h"
#include "store/server/Connection.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/Schema.h"
#include "store/server/SprawdzeniaSql.h"
#include "support/SampleGauge.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

const char kPolaczenie[] = "stanowisko";

class SerwerZWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ca_ = qEnvironmentVariable("TARVENA_TEST_CA");
        innyCa_ = qEnvironmentVariable("TARVENA_TEST_INNY_CA");
        if (ca_.isEmpty() || innyCa_.isEmpty())
            GTEST_SKIP() << "no server to try (TARVENA_TEST_CA, TARVENA_TEST_INNY_CA)";
    }
    void TearDown() override {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(kPolaczenie);
    }

    // What a bench's settings say: the server's certificate checked against
    // the CA, the rest from libpq's variables.
    static serwer::UstawieniaPolaczenia ustawienia(const QString& ca) {
        serwer::UstawieniaPolaczenia u;
        u.opcje = QStringList{QStringLiteral("sslmode=verify-full"), QStringLiteral("sslrootcert=") + ca};
        return u;
    }

    QString zapytaj(const char* sql) {
        QSqlQuery q(db_);
        return q.exec(QLatin1String(sql)) && q.next() ? q.value(0).toString() : QStringLiteral("(błąd)");
    }

    QString ca_;
    QString innyCa_;
    QSqlDatabase db_;
};

}  // namespace

TEST_F(SerwerZWindows, ACheckIsStoredOverTlsWithTheServersCertificateVerified) {
    QString blad;
    ASSERT_TRUE(serwer::polacz(ustawienia(ca_), kPolaczenie, db_, blad)) << blad.toStdString();
    EXPECT_EQ(zapytaj("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"), QStringLiteral("true"));
    EXPECT_EQ(zapytaj("SELECT inet_client_addr()::text"), QStringLiteral("127.0.0.1/32"));

    serwer::WynikInit init;
    ASSERT_TRUE(serwer::przygotujSchemat(db_, init, blad)) << blad.toStdString();
    const czujnikRecord czujnik = plainGauge(QStringLiteral("ŁÓDŹ-7"));
    qint64 idCzujnika = 0;
    ASSERT_TRUE(serwer::dodajCzujnik(db_, czujnik, idCzujnika, blad)) << blad.toStdString();
    // Its checker has Polish letters: they must reach the server as they are.
    const sprawdzenieRecord sprawdzenie = sprawdzenieTestowe(0, 3, 22);
    qint64 idSprawdzenia = 0;
    ASSERT_EQ(serwer::zapiszSprawdzenie(db_, idCzujnika, czujnik.nrEwidencyjny, QUuid::createUuid(), sprawdzenie,
                                        idSprawdzenia, blad),
              serwer::ZapisSprawdzenia::Zapisane)
        << blad.toStdString();

    sprawdzenieRecord wczytane;
    qint64 czyj = 0;
    ASSERT_TRUE(serwer::wczytajSprawdzenie(db_, idSprawdzenia, wczytane, czyj, blad)) << blad.toStdString();
    EXPECT_EQ(czyj, idCzujnika);
    EXPECT_EQ(LiniaSprawdzenia(wczytane), LiniaSprawdzenia(sprawdzenie));
}

TEST_F(SerwerZWindows, AServerNotVouchedForIsRefused) {
    struct Przypadek {
        const char* jak;
        QString ca;
        QString nazwa;  // the server's name; its address stays the test's
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"another CA signed its certificate", innyCa_, QString(), "certificate verify failed"},
        {"its certificate bears another name", ca_, QStringLiteral("serwer-laboratorium"),
         "does not match host name \"serwer-laboratorium\""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.jak);
        serwer::UstawieniaPolaczenia u = ustawienia(p.ca);
        if (!p.nazwa.isEmpty()) {
            u.host = p.nazwa;
            u.opcje << QStringLiteral("hostaddr=127.0.0.1");
        }
        QString blad;
        EXPECT_FALSE(serwer::polacz(u, kPolaczenie, db_, blad));
        EXPECT_TRUE(blad.contains(QLatin1String(p.komunikat))) << blad.toStdString();
        EXPECT_FALSE(QSqlDatabase::contains(kPolaczenie));
    }
}

// Qt finds its SQL driver beside the program through the application's folder.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
