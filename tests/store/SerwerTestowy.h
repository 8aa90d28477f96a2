#pragma once
// A test on the binary's server: a fresh database, a connection to it as
// the superuser, the tool run on it, and a fingerprint of what it holds.

#include "store/server/Connection.h"
#include "store/server/Schema.h"
#include "support/PgServer.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

// Texts shown as text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// What a run of tarvena-serwer said.
struct WynikNarzedzia {
    int kod = -1;
    QString wyjscie;
    QString bledy;
};

class NaSerwerze : public ::testing::Test {
protected:
    void SetUp() override {
        serwer_ = &serwerTestow();
        ASSERT_FALSE(HasFailure());
        baza_ = serwer_->nowaBaza();
        QString blad;
        ASSERT_TRUE(serwer::polacz(serwer_->ustawienia(baza_), nazwa(), db_, blad)) << blad.toStdString();
    }
    void TearDown() override {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nazwa());
    }

    QString nazwa() const { return QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

    // The schema made by init, as the superuser.
    void zrobSchemat() {
        serwer::WynikInit w;
        QString blad;
        ASSERT_TRUE(serwer::przygotujSchemat(db_, w, blad)) << blad.toStdString();
    }

    // The persons "ola", an operator, and "jan", a manager, as the README
    // makes them; roles are the cluster's, made once.
    void zrobOsoby() {
        for (const auto& [osoba, rola] :
             {std::pair{"ola", serwer::kRolaOperatora}, std::pair{"jan", serwer::kRolaKierownika}}) {
            if (serwer_->sql(baza_, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(osoba)) ==
                "1")
                continue;
            QString wyj;
            ASSERT_EQ(
                serwer_->klient("createuser", {"--login", QStringLiteral("--role=%1").arg(rola), osoba}, baza_, &wyj),
                0)
                << wyj.toStdString();
        }
    }

    // A fresh database with the schema, connected in place of the old one.
    void nowaBazaZeSchematem() {
        TearDown();
        baza_ = serwer_->nowaBaza();
        QString blad;
        ASSERT_TRUE(serwer::polacz(serwer_->ustawienia(baza_), nazwa(), db_, blad)) << blad.toStdString();
        zrobSchemat();
    }

    // Every row of every table of the program, as text: equal before and
    // after a command that must change nothing.
    QString stanBazy() const {
        QString stan;
        for (const char* tabela : {"wersja_schematu", "czujniki", "sprawdzenia", "teksty_swiadectwa", "budzet",
                                   "dane_swiadectw", "naglowek_raportu", "kolumny"}) {
            const QString t = QLatin1String(tabela);
            const bool jest =
                serwer_->sql(baza_, QStringLiteral("SELECT to_regclass('tarvena.%1') IS NOT NULL").arg(t)) ==
                QLatin1String("t");
            stan += t + QLatin1Char('=') +
                    (jest ? serwer_->sql(baza_, QStringLiteral("SELECT md5(coalesce(string_agg(t::text, '|' ORDER BY "
                                                               "t::text), '')) FROM tarvena.%1 t")
                                                    .arg(t))
                          : QStringLiteral("brak")) +
                    QLatin1Char(' ');
        }
        return stan;
    }

    qint64 liczba(const QString& tabela) const {
        return serwer_->sql(baza_, QStringLiteral("SELECT count(*) FROM tarvena.%1").arg(tabela)).toLongLong();
    }

    WynikNarzedzia narzedzie(const QStringList& argumenty, const QString& uzytkownik = QString()) const {
        QProcess p;
        p.setProcessEnvironment(serwer_->srodowisko(baza_, uzytkownik));
        p.start(QStringLiteral(TARVENA_SERWER), argumenty);
        p.closeWriteChannel();
        WynikNarzedzia w;
        if (!p.waitForFinished(600000)) return w;
        w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        w.wyjscie = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        w.bledy = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return w;
    }

    PgServer* serwer_ = nullptr;
    QString baza_;
    QSqlDatabase db_;
};
