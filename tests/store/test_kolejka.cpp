// The bench's queue of checks waiting for the lab server: kept in the data
// folder whatever happens to the process, stored on the server exactly once
// whatever happens to the server or to its acknowledgement.

#include "FolderyTestowe.h"
#include "SerwerTestowy.h"
#include "platform/DataFolder.h"
#include "platform/TextFiles.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/KolejkaSprawdzen.h"
#include "store/server/SprawdzeniaSql.h"
#include "support/CrashAfterStep.h"
#include "support/TempDataFolder.h"

#include <QElapsedTimer>
#include <QThread>

#include <set>
#include <thread>

using namespace serwer;

namespace {

class Kolejka : public NaSerwerze {
protected:
    void SetUp() override {
        NaSerwerze::SetUp();
        if (HasFailure()) return;
        zrobSchemat();
        QString blad;
        ASSERT_TRUE(db_.transaction());
        ASSERT_TRUE(wstawCzujniki(db_, {plainGauge("CZ-1"), plainGauge("CZ-2"), plainGauge("CZ-3")}, id_, blad))
            << blad.toStdString();
        ASSERT_TRUE(db_.commit());
    }

    // The check number `numer` of the gauge in row `czujnik`, with a UUID of its own.
    CzekajaceSprawdzenie czekajace(int czujnik, int numer, int punkty = 22) const {
        CzekajaceSprawdzenie c;
        c.uuid = QUuid::createUuid();
        c.idCzujnika = id_[static_cast<size_t>(czujnik)];
        c.nrEwidencyjny = QStringLiteral("CZ-%1").arg(czujnik + 1);
        c.sprawdzenie = sprawdzenieTestowe(czujnik, numer, punkty);
        return c;
    }

    std::vector<CzekajaceSprawdzenie> dopisz(const std::vector<CzekajaceSprawdzenie>& checks) {
        for (const CzekajaceSprawdzenie& c : checks) {
            QString blad;
            EXPECT_TRUE(dopiszDoKolejki(c, blad)) << blad.toStdString();
        }
        return checks;
    }

    // The UUIDs of the checks in the file, readable ones, in order.
    QStringList wPliku() const {
        std::vector<PozycjaKolejki> p;
        EXPECT_EQ(czytajKolejke(sciezkaKolejki(), p), reports::OdczytPliku::Wczytano);
        QStringList u;
        for (const PozycjaKolejki& x : p)
            if (x.sprawdzenie) u << x.sprawdzenie->uuid.toString(QUuid::WithoutBraces);
        return u;
    }
    // The UUIDs of the checks on the server, in storage order.
    QStringList naSerwerze() const {
        const QString s =
            serwer_->sql(baza_, "SELECT string_agg(uuid::text, ',' ORDER BY kolejnosc) FROM tarvena.sprawdzenia");
        return s.isEmpty() ? QStringList() : s.split(',');
    }
    static QStringList uuidy(const std::vector<CzekajaceSprawdzenie>& c) {
        QStringList u;
        for (const CzekajaceSprawdzenie& x : c) u << x.uuid.toString(QUuid::WithoutBraces);
        return u;
    }

    // The test's connection made again, after the server came back.
    void polaczPonownie() {
        TearDown();
        QString blad;
        ASSERT_TRUE(serwer::polacz(serwer_->ustawienia(baza_), nazwa(), db_, blad)) << blad.toStdString();
    }

    TempDataFolder folder_;
    std::vector<qint64> id_;
};

const QByteArray kPustaKolejka = "[Kolejka sprawdzen]\r\n";

}  // namespace

TEST_F(Kolejka, ChecksAppendedReadBackInOrderEachAsARecordLineOfTheCheckDatabase) {
    const auto checks = dopisz({czekajace(0, 3), czekajace(2, 4), czekajace(0, 5)});
    const QByteArray bajty = folder_.read(kPlikKolejki);
    QByteArray oczekiwane = kPustaKolejka;
    for (const CzekajaceSprawdzenie& c : checks)
        oczekiwane += c.uuid.toString(QUuid::WithoutBraces).toLatin1() + ';' + QByteArray::number(c.idCzujnika) + ';' +
                      c.nrEwidencyjny.toLatin1() + ';' + LiniaSprawdzenia(c.sprawdzenie) + "\r\n";
    EXPECT_EQ(bajty, oczekiwane);

    std::vector<PozycjaKolejki> p;
    ASSERT_EQ(czytajKolejke(sciezkaKolejki(), p), reports::OdczytPliku::Wczytano);
    ASSERT_EQ(p.size(), checks.size());
    for (size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(p[i].sprawdzenie) << p[i].powod.toStdString();
        EXPECT_EQ(p[i].sprawdzenie->uuid, checks[i].uuid);
        EXPECT_EQ(p[i].sprawdzenie->idCzujnika, checks[i].idCzujnika);
        EXPECT_EQ(p[i].sprawdzenie->nrEwidencyjny, checks[i].nrEwidencyjny);
        EXPECT_EQ(LiniaSprawdzenia(p[i].sprawdzenie->sprawdzenie), LiniaSprawdzenia(checks[i].sprawdzenie));
    }
}

TEST_F(Kolejka, AFileOfLfLineEndsAndLongLinesIsReadAndALineItCannotReadStaysAndIsReported) {
    const CzekajaceSprawdzenie dlugie = czekajace(1, 1, 2000);  // a line far beyond 4096 bytes
    const CzekajaceSprawdzenie krotkie = czekajace(0, 2, 4);
    QByteArray a, b;
    QString blad;
    ASSERT_TRUE(liniaKolejki(dlugie, a, blad));
    ASSERT_TRUE(liniaKolejki(krotkie, b, blad));
    ASSERT_GT(a.size(), 5000);
    const QByteArray nieczytelna = "to nie jest sprawdzenie;1;CZ-1;0;KC;";
    // A record with a field too many reads as another check: not sent either.
    const QByteArray zaDuzo = b.left(b.size() - 1) + ";7;";
    folder_.write(kPlikKolejki, "[Kolejka sprawdzen]\n" + a + "\n" + nieczytelna + "\n\n" + zaDuzo + "\n" + b + "\n");

    std::vector<PozycjaKolejki> p;
    ASSERT_EQ(czytajKolejke(sciezkaKolejki(), p), reports::OdczytPliku::Wczytano);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_TRUE(p[0].sprawdzenie && p[3].sprawdzenie);
    EXPECT_FALSE(p[1].sprawdzenie);
    EXPECT_FALSE(p[2].sprawdzenie);
    EXPECT_EQ(p[1].wiersz, 3);
    EXPECT_EQ(p[2].wiersz, 5);

    WynikWysylki w;
    ASSERT_TRUE(wyslijKolejke(db_, w, blad)) << blad.toStdString();
    EXPECT_EQ(w.zapisane, 2);
    EXPECT_EQ(w.zostaja, 2);
    EXPECT_FALSE(w.polaczenieUtracone);
    ASSERT_EQ(w.powody.size(), 2);
    EXPECT_TRUE(w.powody[0].startsWith("Wiersz 3 pliku kolejka.tvr jest nieczytelny (")) << w.powody[0].toStdString();
    EXPECT_TRUE(w.powody[1].startsWith("Wiersz 5 pliku kolejka.tvr jest nieczytelny (")) << w.powody[1].toStdString();
    EXPECT_EQ(naSerwerze(), uuidy({dlugie, krotkie}));
    // What could not be read stays byte for byte, in the program's line ends.
    EXPECT_EQ(folder_.read(kPlikKolejki), kPustaKolejka + nieczytelna + "\r\n" + zaDuzo + "\r\n");
}

TEST_F(Kolejka, ACheckWhoseAcknowledgementWasLostIsNotStoredAgainAndLeavesTheFile) {
    const auto checks = dopisz({czekajace(0, 1), czekajace(1, 2)});
    // The server stored the first, but the bench never heard so: it is still in the file.
    qint64 id = 0;
    QString blad;
    ASSERT_EQ(zapiszSprawdzenie(db_, checks[0].idCzujnika, checks[0].nrEwidencyjny, checks[0].uuid,
                                checks[0].sprawdzenie, id, blad),
              ZapisSprawdzenia::Zapisane);
    WynikWysylki w;
    ASSERT_TRUE(wyslijKolejke(db_, w, blad)) << blad.toStdString();
    EXPECT_EQ(w.zapisane, 2);
    EXPECT_EQ(w.zostaja, 0);
    EXPECT_TRUE(w.powody.isEmpty());
    EXPECT_EQ(naSerwerze(), uuidy(checks));
    EXPECT_EQ(folder_.read(kPlikKolejki), kPustaKolejka);
    // Sent again, there is nothing to send.
    ASSERT_TRUE(wyslijKolejke(db_, w, blad)) << blad.toStdString();
    EXPECT_EQ(w.zapisane, 0);
    EXPECT_EQ(naSerwerze(), uuidy(checks));
}

TEST_F(Kolejka, ACheckOfAGaugeDeletedOnTheServerStaysInTheFileNamingItsGauge) {
    const auto checks = dopisz({czekajace(0, 1), czekajace(2, 2), czekajace(1, 3)});
    const QByteArray przed = folder_.read(kPlikKolejki);
    QString blad;
    ASSERT_TRUE(usunCzujnik(db_, id_[2], blad)) << blad.toStdString();
    WynikWysylki w;
    ASSERT_TRUE(wyslijKolejke(db_, w, blad)) << blad.toStdString();
    EXPECT_EQ(w.zapisane, 2);
    EXPECT_EQ(w.zostaja, 1);
    ASSERT_EQ(w.powody.size(), 1);
    EXPECT_EQ(w.powody[0], "Sprawdzenie " + checks[1].sprawdzenie.nrDokumentu + " z " + checks[1].sprawdzenie.data +
                               " czujnika CZ-3 zostaje w pliku kolejka.tvr: Czujnika CZ-3 nie ma już na serwerze: "
                               "usunięto go na innym stanowisku. Sprawdzenie nie zostało zapisane.");
    EXPECT_EQ(naSerwerze(), uuidy({checks[0], checks[2]}));
    EXPECT_EQ(wPliku(), uuidy({checks[1]}));
    // Its line as it was.
    EXPECT_TRUE(przed.contains(folder_.read(kPlikKolejki).mid(kPustaKolejka.size())));
}

TEST_F(Kolejka, AServerStoppedBeforeSendingLosesNothingAndStoresNothingTwice) {
    const auto checks = dopisz({czekajace(0, 1), czekajace(1, 2), czekajace(2, 3)});
    const QByteArray przed = folder_.read(kPlikKolejki);
    QString blad;
    ASSERT_TRUE(serwer_->zatrzymajNatychmiast(blad)) << blad.toStdString();
    WynikWysylki w;
    EXPECT_TRUE(wyslijKolejke(db_, w, blad)) << blad.toStdString();
    EXPECT_TRUE(w.polaczenieUtracone);
    EXPECT_EQ(w.zapisane, 0);
    EXPECT_EQ(w.zostaja, 3);
    EXPECT_TRUE(w.powody.last().endsWith("3 sprawdzenia czeka w pliku kolejka.tvr na następną wysyłkę."))
        << w.powody.join('\n').toStdString();
    EXPECT_EQ(folder_.read(kPlikKolejki), przed);

    ASSERT_TRUE(serwer_->uruchomPonownie(blad)) << blad.toStdString();
    polaczPonownie();
    ASSERT_TRUE(wyslijKolejke(db_, w, blad)) << blad.toStdString();
    EXPECT_EQ(w.zapisane, 3);
    EXPECT_EQ(naSerwerze(), uuidy(checks));
    EXPECT_EQ(folder_.read(kPlikKolejki), kPustaKolejka);
}

TEST_F(Kolejka, AServerStoppedWhileSendingLosesNothingAndStoresNothingTwice) {
    std::vector<CzekajaceSprawdzenie> c;
    for (int i = 0; i < 8; ++i) c.push_back(czekajace(i % 3, i));
    const auto checks = dopisz(c);
    // Each check takes a while to store, so the server can be stopped between them.
    serwer_->sql(baza_,
                 "CREATE FUNCTION tarvena.powoli() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN PERFORM pg_sleep(0.3); RETURN NEW; END $$; "
                 "CREATE TRIGGER powoli BEFORE INSERT ON tarvena.sprawdzenia FOR EACH ROW EXECUTE FUNCTION "
                 "tarvena.powoli()");

    WynikWysylki w;
    QString blad;
    bool wyslano = false;
    const serwer::UstawieniaPolaczenia ustawienia = serwer_->ustawienia(baza_);
    // A connection lives in the thread that made it: the bench sends from its own.
    std::thread lawka([&] {
        {
            QSqlDatabase db;
            if (serwer::polacz(ustawienia, "lawka", db, blad)) wyslano = wyslijKolejke(db, w, blad);
            db.close();
        }
        QSqlDatabase::removeDatabase("lawka");
    });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && naSerwerze().size() < 2) QThread::msleep(20);
    ASSERT_TRUE(serwer_->zatrzymajNatychmiast(blad)) << blad.toStdString();
    lawka.join();
    EXPECT_TRUE(wyslano) << blad.toStdString();
    EXPECT_TRUE(w.polaczenieUtracone);
    EXPECT_GE(w.zapisane, 1);
    EXPECT_GE(w.zostaja, 1);

    ASSERT_TRUE(serwer_->uruchomPonownie(blad)) << blad.toStdString();
    polaczPonownie();
    // Nothing lost: each check on the server or still in the file.
    const QStringList pozostale = wPliku();
    EXPECT_EQ(pozostale.size(), w.zostaja);
    std::set<QString> razem;
    for (const QString& u : naSerwerze() + pozostale) razem.insert(u);
    const QStringList wszystkie = uuidy(checks);
    EXPECT_EQ(razem, std::set<QString>(wszystkie.begin(), wszystkie.end()));

    serwer_->sql(baza_, "DROP TRIGGER powoli ON tarvena.sprawdzenia");
    ASSERT_TRUE(wyslijKolejke(db_, w, blad)) << blad.toStdString();
    EXPECT_FALSE(w.polaczenieUtracone);
    EXPECT_EQ(w.zostaja, 0);
    // Each once, in the order measured.
    EXPECT_EQ(naSerwerze(), wszystkie);
    EXPECT_EQ(folder_.read(kPlikKolejki), kPustaKolejka);
}

TEST_F(Kolejka, AProcessKilledInTheMiddleOfAnAppendLeavesEveryEarlierCheckReadable) {
    const struct {
        const char* co;
        bool zPlikiem;     // two checks wait in the file before; otherwise there is none
        const char* krok;  // the step after which the process ends; nullptr: in the middle of the line's bytes
    } przypadki[] = {
        {"torn line", true, nullptr},
        {"whole line, its note not yet removed", true, "dopisano kolejka.tvr"},
        {"a new file, torn", false, nullptr},
        {"the note written, nothing else", true, "zapisano dopisanie.tvr"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        QFile::remove(sciezkaKolejki());
        const auto przed =
            p.zPlikiem ? dopisz({czekajace(0, 1), czekajace(1, 2)}) : std::vector<CzekajaceSprawdzenie>();
        const QByteArray bajtyPrzed = folder_.read(kPlikKolejki);
        const CzekajaceSprawdzenie trzecie = czekajace(2, 3, 3000);
        const auto dopiszTrzecie = [&] {
            QString blad;
            dopiszDoKolejki(trzecie, blad);
        };
        if (p.krok) {
            crashAfterStep(QString::fromLatin1(p.krok), dopiszTrzecie);
        } else {
            // Write 0 is the note's, write 1 the line's.
            crashInTheMiddleOfWrite(1, dopiszTrzecie, p.co);
            if (p.zPlikiem) {
                // Read before the next start: the earlier checks and the torn line, kept and reported.
                std::vector<PozycjaKolejki> poz;
                ASSERT_EQ(czytajKolejke(sciezkaKolejki(), poz), reports::OdczytPliku::Wczytano);
                ASSERT_EQ(poz.size(), 3u);
                EXPECT_FALSE(poz[2].sprawdzenie);
            }
        }
        // Nothing is sent or appended before the next start has taken the torn append back.
        QString blad;
        EXPECT_FALSE(dopiszDoKolejki(czekajace(0, 9), blad));
        WynikWysylki w;
        EXPECT_FALSE(wyslijKolejke(db_, w, blad));
        EXPECT_TRUE(naSerwerze().isEmpty());

        ASSERT_TRUE(platform::finishInterruptedAppend(platform::dataFolder()));
        EXPECT_EQ(folder_.exists(kPlikKolejki) ? folder_.read(kPlikKolejki) : QByteArray("-"),
                  p.zPlikiem ? bajtyPrzed : QByteArray("-"));
        if (p.zPlikiem) EXPECT_EQ(wPliku(), uuidy(przed));
        // The check itself is appended again by whoever measured it.
        ASSERT_TRUE(dopiszDoKolejki(trzecie, blad)) << blad.toStdString();
        EXPECT_EQ(wPliku(), uuidy(przed) + uuidy({trzecie}));
    }
}
