// The single records the program's commands write and read on the lab
// server: a check stored once whatever the retries, listed, loaded and
// deleted (by a manager only); a gauge added, saved only over what was read
// and deleted with what goes with it; every change told to the benches
// listening.

#include "FolderyTestowe.h"
#include "SerwerTestowy.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/DaneSwiadectwSql.h"
#include "store/server/SprawdzeniaSql.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QTest>
#include <QUuid>

#include <functional>
#include <set>

using namespace serwer;

namespace {

class Rekordy : public NaSerwerze {
protected:
    // Schema, persons and three gauges are added in turn. Each step can fail through assertions
    // that end only its helper, hence the HasFailure checks.
    void SetUp() override {
        NaSerwerze::SetUp();
        if (HasFailure()) return;
        zrobSchemat();
        zrobOsoby();
        if (HasFailure()) return;
        QString blad;
        ASSERT_TRUE(db_.transaction());
        // The three gauges go in one transaction. The tests index id_ 0 to 2 for CZ-1 to CZ-3.
        ASSERT_TRUE(wstawCzujniki(db_, {plainGauge("CZ-1"), plainGauge("CZ-2"), plainGauge("CZ-3")}, id_, blad))
            << blad.toStdString();
        ASSERT_TRUE(db_.commit());
    }
    void TearDown() override {
        // Every connection opened by jako is closed and removed before the base teardown.
        for (const QString& n : polaczenia_) {
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
        NaSerwerze::TearDown();
    }

    // A bench connected as `osoba`.
    QSqlDatabase jako(const QString& osoba) {
        // The name joins the test name and the person, so connections of different tests and
        // persons never share a name.
        const QString n = nazwa() + QLatin1Char('-') + osoba;
        QSqlDatabase db;
        QString blad;
        // EXPECT rather than ASSERT, since a GoogleTest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(polacz(serwer_->ustawienia(baza_, osoba), n, db, blad)) << blad.toStdString();
        polaczenia_ << n;
        return db;
    }

    // Data of certificates of the registration numbers, one line each.
    void daneSwiadectw(const QStringList& numery) {
        std::vector<reports::DaneSwiadectwa> linie;
        for (const QString& nr : numery) {
            reports::DaneSwiadectwa d;
            // Every line shares the key KC/1, 01.02.2026, Anna and differs only in the number,
            // which the tests of deleting checks rely on.
            d.klucz = {nr, QStringLiteral("KC/1"), QStringLiteral("01.02.2026"), QStringLiteral("Anna")};
            d.temperatura = QStringLiteral("20,1");
            linie.push_back(d);
        }
        QString blad;
        ASSERT_TRUE(db_.transaction());
        // All lines are inserted in one committed transaction.
        ASSERT_TRUE(wstawDaneSwiadectw(db_, linie, blad)) << blad.toStdString();
        ASSERT_TRUE(db_.commit());
    }
    QString numeryDanychSwiadectw() const {
        return serwer_->sql(baza_,
                            "SELECT string_agg(nr_ewidencyjny, ',' ORDER BY kolejnosc) FROM tarvena.dane_swiadectw");
    }

    std::vector<qint64> id_;
    QStringList polaczenia_;
};

}  // namespace

TEST_F(Rekordy, ACheckSentAgainUnderItsUuidIsStoredOnceAndTheStoredOneReported) {
    QSqlDatabase ola = jako("ola");
    const QUuid uuid = QUuid::createUuid();
    sprawdzenieRecord s = sprawdzenieTestowe(0, 1, 22);
    // A value shaped like SQL, with Polish letters, must come back as plain data, as the round
    // trip at the end checks.
    s.sprawdzajacy = QStringLiteral("') OR 1=1 -- Łukasz");
    qint64 pierwszy = 0, drugi = 0;
    QString blad;
    ASSERT_EQ(zapiszSprawdzenie(ola, id_[1], "CZ-2", uuid, s, pierwszy, blad), ZapisSprawdzenia::Zapisane)
        << blad.toStdString();
    // The acknowledgement was lost: the bench sends the same check again.
    ASSERT_EQ(zapiszSprawdzenie(ola, id_[1], "CZ-2", uuid, s, drugi, blad), ZapisSprawdzenia::JuzZapisane)
        << blad.toStdString();
    // The repeated save reports the id of the row stored first.
    EXPECT_EQ(drugi, pierwszy);
    EXPECT_EQ(liczba("sprawdzenia"), 1);
    // The UUID is stored in its form without braces.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT uuid FROM tarvena.sprawdzenia"), uuid.toString(QUuid::WithoutBraces));
    // Another check is another row.
    qint64 trzeci = 0;
    // The same content under a new UUID makes a second row.
    ASSERT_EQ(zapiszSprawdzenie(ola, id_[1], "CZ-2", QUuid::createUuid(), s, trzeci, blad), ZapisSprawdzenia::Zapisane)
        << blad.toStdString();
    EXPECT_NE(trzeci, pierwszy);
    EXPECT_EQ(liczba("sprawdzenia"), 2);

    sprawdzenieRecord wczytane;
    qint64 czujnik = 0;
    // Loading by id gives back the gauge's id and a check whose file line equals the one saved.
    ASSERT_TRUE(wczytajSprawdzenie(ola, pierwszy, wczytane, czujnik, blad)) << blad.toStdString();
    EXPECT_EQ(czujnik, id_[1]);
    EXPECT_EQ(LiniaSprawdzenia(wczytane), LiniaSprawdzenia(s));
}

TEST_F(Rekordy, ACheckOfAGaugeDeletedMeanwhileIsNotStoredAndSaysSo) {
    struct Przypadek {
        QString nr;
        QString komunikat;
    };
    const Przypadek przypadki[] = {
        {"CZ-3",
         "Czujnika CZ-3 nie ma już na serwerze: usunięto go na innym stanowisku. Sprawdzenie nie zostało zapisane."},
        {"",
         "Czujnika tego sprawdzenia nie ma już na serwerze: usunięto go na innym stanowisku. Sprawdzenie nie zostało "
         "zapisane."},
    };
    QSqlDatabase ola = jako("ola");
    // The gauge is deleted directly on the server, out of the bench's sight.
    serwer_->sql(baza_, QStringLiteral("DELETE FROM tarvena.czujniki WHERE id = %1").arg(id_[2]));
    // With a registration number the message names the gauge. With an empty one it speaks of this
    // check's gauge.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nr.toStdString());
        qint64 id = 0;
        QString blad;
        EXPECT_EQ(zapiszSprawdzenie(ola, id_[2], p.nr, QUuid::createUuid(), sprawdzenieTestowe(0, 1, 4), id, blad),
                  ZapisSprawdzenia::CzujnikUsuniety);
        EXPECT_EQ(blad, p.komunikat);
        // Nothing is stored in either case.
        EXPECT_EQ(liczba("sprawdzenia"), 0);
    }
    // The connection goes on: the next check of a gauge still there is stored.
    qint64 id = 0;
    QString blad;
    // The refusal leaves the bench's connection usable.
    EXPECT_EQ(zapiszSprawdzenie(ola, id_[0], "CZ-1", QUuid::createUuid(), sprawdzenieTestowe(0, 2, 4), id, blad),
              ZapisSprawdzenia::Zapisane)
        << blad.toStdString();
}

TEST_F(Rekordy, AGaugesChecksAreListedInTheOrderStoredEachWithItsIdentity) {
    QSqlDatabase ola = jako("ola");
    // Checks of two gauges interleaved; the first gauge's in this order.
    const int czujnikNumeru[] = {0, 1, 0, 0, 1};
    std::vector<std::pair<qint64, sprawdzenieRecord>> pierwszego;
    for (int numer = 0; numer < 5; ++numer) {
        // The second argument changes with each save, so every check has its own content to
        // compare.
        const sprawdzenieRecord s = sprawdzenieTestowe(0, 10 - numer, 6);
        qint64 id = 0;
        QString blad;
        ASSERT_EQ(zapiszSprawdzenie(ola, id_[czujnikNumeru[numer]], "", QUuid::createUuid(), s, id, blad),
                  ZapisSprawdzenia::Zapisane)
            << blad.toStdString();
        // Only the first gauge's checks are kept for comparison, in save order.
        if (czujnikNumeru[numer] == 0) pierwszego.emplace_back(id, s);
    }
    std::vector<SprawdzenieNaLiscie> lista;
    QString blad;
    // The list must hold exactly those checks, in the same order, with the same document number,
    // date and person.
    ASSERT_TRUE(listaSprawdzen(ola, id_[0], lista, blad)) << blad.toStdString();
    ASSERT_EQ(lista.size(), pierwszego.size());
    for (size_t i = 0; i < lista.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lista[i].id, pierwszego[i].first);
        EXPECT_EQ(lista[i].pozycja.nrDokumentu, pierwszego[i].second.nrDokumentu);
        EXPECT_EQ(lista[i].pozycja.data, pierwszego[i].second.data);
        EXPECT_EQ(lista[i].pozycja.sprawdzajacy, pierwszego[i].second.sprawdzajacy);
        sprawdzenieRecord s;
        qint64 czujnik = 0;
        ASSERT_TRUE(wczytajSprawdzenie(ola, lista[i].id, s, czujnik, blad)) << blad.toStdString();
        EXPECT_EQ(czujnik, id_[0]);
        EXPECT_EQ(LiniaSprawdzenia(s), LiniaSprawdzenia(pierwszego[i].second));
    }
    // lista is reused. The second gauge gives 2 entries and the third an empty list, so each call
    // replaces what the vector held.
    ASSERT_TRUE(listaSprawdzen(ola, id_[1], lista, blad)) << blad.toStdString();
    EXPECT_EQ(lista.size(), 2u);
    ASSERT_TRUE(listaSprawdzen(ola, id_[2], lista, blad)) << blad.toStdString();
    EXPECT_TRUE(lista.empty());
}

// A bench keeps its statements for its connection; a connection closed
// and opened again starts a new session on the server, without them.
TEST_F(Rekordy, AConnectionClosedAndOpenedAgainStoresListsAndLoadsAsBefore) {
    QSqlDatabase ola = jako("ola");
    const sprawdzenieRecord s = sprawdzenieTestowe(0, 7, 6);
    std::vector<qint64> zapisane;
    // Save, list and load run in this order each round. The list step compares against every id
    // saved so far.
    const std::function<void()> kroki[] = {
        [&] {
            qint64 id = 0;
            QString blad;
            ASSERT_EQ(zapiszSprawdzenie(ola, id_[2], "CZ-3", QUuid::createUuid(), s, id, blad),
                      ZapisSprawdzenia::Zapisane)
                << blad.toStdString();
            zapisane.push_back(id);
        },
        [&] {
            std::vector<SprawdzenieNaLiscie> lista;
            QString blad;
            ASSERT_TRUE(listaSprawdzen(ola, id_[2], lista, blad)) << blad.toStdString();
            ASSERT_EQ(lista.size(), zapisane.size());
            EXPECT_EQ(lista.back().id, zapisane.back());
        },
        [&] {
            sprawdzenieRecord wczytane;
            qint64 czujnik = 0;
            QString blad;
            ASSERT_TRUE(wczytajSprawdzenie(ola, zapisane.back(), wczytane, czujnik, blad)) << blad.toStdString();
            EXPECT_EQ(LiniaSprawdzenia(wczytane), LiniaSprawdzenia(s));
        },
    };
    for (int runda = 0; runda < 3; ++runda) {
        SCOPED_TRACE(runda);
        for (const auto& krok : kroki) {
            krok();
            // An ASSERT inside a lambda ends only the lambda, so the round stops here rather than
            // running later steps on a missing result.
            if (HasFatalFailure()) return;
        }
        ola.close();
        // Reopened through the same handle, so the next round runs on a new session.
        ASSERT_TRUE(ola.open()) << ola.lastError().text().toStdString();
    }
    // One check for each of the three rounds.
    EXPECT_EQ(liczba("sprawdzenia"), 3);
}

TEST_F(Rekordy, OnlyAManagerDeletesACheckAndTheServerRefusesAnOperator) {
    qint64 id = 0;
    QString blad;
    // Saved through the fixture's own connection, then deleted through each person's connection.
    ASSERT_EQ(zapiszSprawdzenie(db_, id_[0], "CZ-1", QUuid::createUuid(), sprawdzenieTestowe(0, 1, 4), id, blad),
              ZapisSprawdzenia::Zapisane)
        << blad.toStdString();
    struct Przypadek {
        const char* osoba;
        bool usunieto;
        QString poczatekKomunikatu;
    };
    const Przypadek przypadki[] = {
        {"ola", false, "Sprawdzenia usuwa tylko kierownik laboratorium: serwer odmówił ("},
        {"jan", true, ""},
        // Gone already, deleted at another bench.
        {"jan", false, "Tego sprawdzenia nie ma już na serwerze: usunięto je na innym stanowisku."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.osoba);
        const qint64 przed = liczba("sprawdzenia");
        QSqlDatabase db = jako(p.osoba);
        // Cleared so a message left by the previous case cannot satisfy this case's prefix.
        blad.clear();
        EXPECT_EQ(usunSprawdzenie(db, id, blad), p.usunieto);
        // An empty expected prefix compares left(0), which always matches, so the success case
        // checks only the result and the count.
        EXPECT_EQ(blad.left(p.poczatekKomunikatu.size()), p.poczatekKomunikatu) << blad.toStdString();
        // A refusal leaves the count unchanged, and a deletion lowers it by one.
        EXPECT_EQ(liczba("sprawdzenia"), p.usunieto ? przed - 1 : przed);
    }
    sprawdzenieRecord s;
    qint64 czujnik = 0;
    // Loading the deleted check gives the same message as deleting it again.
    EXPECT_FALSE(wczytajSprawdzenie(db_, id, s, czujnik, blad));
    EXPECT_EQ(blad, "Tego sprawdzenia nie ma już na serwerze: usunięto je na innym stanowisku.");
}

TEST_F(Rekordy, AGaugeAddedByAManagerGoesAtTheEndOfTheRegisterAndAnOperatorIsRefused) {
    struct Przypadek {
        const char* osoba;
        bool dodano;
        QString poczatekKomunikatu;
    };
    const Przypadek przypadki[] = {
        {"ola", false, "Rejestr czujników zmienia tylko kierownik laboratorium: serwer odmówił ("},
        {"jan", true, ""},
    };
    czujnikRecord nowy = gaugeWithDistinctFields();
    // A registration number shaped like SQL, and extra trailing fields, must survive as data.
    nowy.nrEwidencyjny = QStringLiteral("ŁÓDŹ') OR 1=1 --");
    nowy.nadmiar = QStringLiteral("pole dodatkowe;drugie;");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.osoba);
        QSqlDatabase db = jako(p.osoba);
        // A snapshot before each attempt, so a refusal can be shown to change nothing.
        const QString przed = stanBazy();
        qint64 id = 0;
        QString blad;
        EXPECT_EQ(dodajCzujnik(db, nowy, id, blad), p.dodano);
        EXPECT_EQ(blad.left(p.poczatekKomunikatu.size()), p.poczatekKomunikatu) << blad.toStdString();
        if (!p.dodano) {
            EXPECT_EQ(stanBazy(), przed);
            continue;
        }
        std::vector<czujnikRecord> rejestr;
        std::vector<qint64> ids;
        ASSERT_TRUE(wczytajCzujniki(db, rejestr, ids, blad)) << blad.toStdString();
        // After the three fixture gauges the new one is fourth and last, and so is its id.
        ASSERT_EQ(rejestr.size(), 4u);
        EXPECT_EQ(ids.back(), id);
        // Compared through the file format, so every field, the extra ones included, must match.
        EXPECT_EQ(rejestr::formatujBazeCzujnikow({rejestr.back()}), rejestr::formatujBazeCzujnikow({nowy}));
    }
}

TEST_F(Rekordy, AGaugeIsSavedOnlyOverWhatWasReadElseTheSaveSaysWhoChangedItAndWhen) {
    QSqlDatabase jan = jako("jan");
    // Both benches read the gauge; the other bench saves first.
    czujnikRecord tutaj, tam;
    // Versions returned by reading are passed back on saving.
    int wersjaTutaj = 0, wersjaTam = 0;
    QString blad;
    ASSERT_TRUE(wczytajCzujnik(db_, id_[1], tutaj, wersjaTutaj, blad)) << blad.toStdString();
    ASSERT_TRUE(wczytajCzujnik(jan, id_[1], tam, wersjaTam, blad)) << blad.toStdString();
    // Two reads of an unchanged gauge give the same version.
    EXPECT_EQ(wersjaTutaj, wersjaTam);
    tam.producent = QStringLiteral("Zakład „Śruba”");
    ASSERT_EQ(zmienCzujnik(jan, id_[1], wersjaTam, tam, blad), ZapisCzujnika::Zapisany) << blad.toStdString();
    const QString poZapisie = stanBazy();

    tutaj.zakres = QStringLiteral("20");
    // The save over the older version is refused with a message naming who changed the gauge and
    // today's date, and the server stays as jan left it.
    EXPECT_EQ(zmienCzujnik(db_, id_[1], wersjaTutaj, tutaj, blad), ZapisCzujnika::ZmienionyWMiedzyczasie);
    EXPECT_TRUE(blad.startsWith("Czujnik CZ-2 zmienił(a) jan " + QDate::currentDate().toString("dd.MM.yyyy") + " "))
        << blad.toStdString();
    EXPECT_EQ(stanBazy(), poZapisie);
    // Read anew, it saves.
    czujnikRecord odczytany;
    int wersja = 0;
    // Reading again gives jan's change and a current version, over which the save succeeds and
    // both edits are kept.
    ASSERT_TRUE(wczytajCzujnik(db_, id_[1], odczytany, wersja, blad)) << blad.toStdString();
    EXPECT_EQ(odczytany.producent, tam.producent);
    odczytany.zakres = QStringLiteral("20");
    ASSERT_EQ(zmienCzujnik(db_, id_[1], wersja, odczytany, blad), ZapisCzujnika::Zapisany) << blad.toStdString();
    EXPECT_EQ(
        serwer_->sql(
            baza_, QStringLiteral("SELECT producent || '|' || zakres FROM tarvena.czujniki WHERE id = %1").arg(id_[1])),
        "Zakład „Śruba”|20");

    // Deleted at the other bench meanwhile.
    ASSERT_TRUE(usunCzujnik(jan, id_[1], blad)) << blad.toStdString();
    const QString poUsunieciu = stanBazy();
    // Once the gauge is deleted, the save reports Usuniety and changes nothing.
    EXPECT_EQ(zmienCzujnik(db_, id_[1], wersja + 1, odczytany, blad), ZapisCzujnika::Usuniety);
    EXPECT_EQ(blad, "Czujnika CZ-2 nie ma już na serwerze: usunięto go na innym stanowisku.");
    EXPECT_EQ(stanBazy(), poUsunieciu);
}

TEST_F(Rekordy, ANewRegistrationNumberTakesTheCertificateDataAlongUnlessAnotherGaugeHasTheOld) {
    // A second gauge numbered CZ-2, which is not kept in id_.
    qint64 drugiCz2 = 0;
    QString blad;
    ASSERT_TRUE(dodajCzujnik(db_, plainGauge("CZ-2"), drugiCz2, blad)) << blad.toStdString();
    // One line of certificate data for each number.
    daneSwiadectw({"CZ-1", "CZ-2", "CZ-3"});
    struct Przypadek {
        int czujnik;
        QString nowyNumer;
        QString numeryDanych;
    };
    // Cases run in turn on the same data. CZ-1 renamed CZ-9 takes its line along. The first CZ-2
    // renamed CZ-8 leaves its line to the other CZ-2. CZ-3 saved under its own number changes
    // nothing.
    const Przypadek przypadki[] = {
        {0, "CZ-9", "CZ-9,CZ-2,CZ-3"},
        {1, "CZ-8", "CZ-9,CZ-2,CZ-3"},  // the other CZ-2 keeps its data
        {2, "CZ-3", "CZ-9,CZ-2,CZ-3"},
    };
    QSqlDatabase jan = jako("jan");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nowyNumer.toStdString());
        czujnikRecord c;
        int wersja = 0;
        ASSERT_TRUE(wczytajCzujnik(jan, id_[p.czujnik], c, wersja, blad)) << blad.toStdString();
        c.nrEwidencyjny = p.nowyNumer;
        // Each save uses the version jan has just read, so none is refused as changed meanwhile.
        ASSERT_EQ(zmienCzujnik(jan, id_[p.czujnik], wersja, c, blad), ZapisCzujnika::Zapisany) << blad.toStdString();
        EXPECT_EQ(numeryDanychSwiadectw(), p.numeryDanych);
    }
}

TEST_F(Rekordy, AGaugeDeletedTakesItsChecksAndItsCertificateDataUnlessAnotherGaugeHasItsNumber) {
    qint64 drugiCz2 = 0;
    QString blad;
    ASSERT_TRUE(dodajCzujnik(db_, plainGauge("CZ-2"), drugiCz2, blad)) << blad.toStdString();
    // The second CZ-2 becomes id_[3], so it gets checks like the other gauges.
    id_.push_back(drugiCz2);
    // Two checks per gauge, eight in all.
    for (size_t c = 0; c < id_.size(); ++c)
        for (int numer = 0; numer < 2; ++numer) {
            qint64 id = 0;
            ASSERT_EQ(
                zapiszSprawdzenie(db_, id_[c], "", QUuid::createUuid(), sprawdzenieTestowe(0, numer, 4), id, blad),
                ZapisSprawdzenia::Zapisane)
                << blad.toStdString();
        }
    daneSwiadectw({"CZ-1", "CZ-2", "CZ-3"});
    const auto sprawdzeniaCzujnikow = [&] {
        // Each gauge in register order with its count of checks, counted per gauge by the
        // subquery.
        return serwer_->sql(baza_,
                            "SELECT string_agg(c.nr_ewidencyjny || ':' || (SELECT count(*) FROM tarvena.sprawdzenia s "
                            "WHERE s.czujnik = c.id), ',' ORDER BY c.kolejnosc) FROM tarvena.czujniki c");
    };
    ASSERT_EQ(sprawdzeniaCzujnikow(), "CZ-1:2,CZ-2:2,CZ-3:2,CZ-2:2");

    // The server refuses an operator, changing nothing.
    QSqlDatabase ola = jako("ola");
    const QString przed = stanBazy();
    EXPECT_FALSE(usunCzujnik(ola, id_[0], blad));
    EXPECT_TRUE(blad.startsWith("Rejestr czujników zmienia tylko kierownik laboratorium: serwer odmówił ("))
        << blad.toStdString();
    EXPECT_EQ(stanBazy(), przed);

    struct Przypadek {
        int czujnik;
        QString sprawdzenia;
        QString numeryDanych;
    };
    // Cases run in turn. Deleting CZ-1 takes its checks and its line. Deleting the first CZ-2
    // takes its checks, but the line stays while id_[3] is numbered CZ-2. Deleting id_[3] then
    // takes the CZ-2 line.
    const Przypadek przypadki[] = {
        {0, "CZ-2:2,CZ-3:2,CZ-2:2", "CZ-2,CZ-3"},
        {1, "CZ-3:2,CZ-2:2", "CZ-2,CZ-3"},  // the other CZ-2 keeps its data
        {3, "CZ-3:2", "CZ-3"},
    };
    QSqlDatabase jan = jako("jan");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.czujnik);
        ASSERT_TRUE(usunCzujnik(jan, id_[p.czujnik], blad)) << blad.toStdString();
        EXPECT_EQ(sprawdzeniaCzujnikow(), p.sprawdzenia);
        EXPECT_EQ(numeryDanychSwiadectw(), p.numeryDanych);
    }
    // Gone already, deleted at another bench.
    EXPECT_FALSE(usunCzujnik(jan, id_[0], blad));
    // A second deletion of id_[0] reports that the gauge is gone.
    EXPECT_EQ(blad, "Tego czujnika nie ma już na serwerze: usunięto go na innym stanowisku.");
}

namespace {

// A bench listening on the program's channel, collecting what it is told.
class Sluchacz {
public:
    // Subscribes through the Qt driver and keeps only payloads of the named channel. The set
    // merges repeated payloads.
    explicit Sluchacz(QSqlDatabase db) : db_(db) {
        EXPECT_TRUE(db_.driver()->subscribeToNotification(QStringLiteral("tarvena")));
        QObject::connect(db_.driver(), &QSqlDriver::notification,
                         [this](const QString& kanal, QSqlDriver::NotificationSource, const QVariant& tresc) {
                             if (kanal == QLatin1String("tarvena")) uslyszane_.insert(tresc.toString());
                         });
    }
    // Unsubscribes when the listener ends, so the connection stops collecting.
    ~Sluchacz() { db_.driver()->unsubscribeFromNotification(QStringLiteral("tarvena")); }
    // What came until `oczekiwane` came, or 10 seconds passed.
    std::set<QString> czekaj(const std::set<QString>& oczekiwane) {
        // The wait's own result is dropped, because the caller compares what came and a timeout
        // shows as a difference. qWaitFor processes events, which delivers the notifications.
        static_cast<void>(QTest::qWaitFor([&] { return uslyszane_ == oczekiwane; }, 10000));
        // Whatever came is handed over, and the set is emptied for the next wait.
        return std::exchange(uslyszane_, {});
    }
    // What came within a moment.
    std::set<QString> chwila() {
        // A fixed 300 ms of event processing, used to show that nothing arrives.
        QTest::qWait(300);
        return std::exchange(uslyszane_, {});
    }

private:
    QSqlDatabase db_;
    std::set<QString> uslyszane_;
};

}  // namespace

TEST_F(Rekordy, EveryChangeIsToldToTheBenchesListeningOnceCommitted) {
    // ola listens on its own connection while the changes come through others.
    Sluchacz sluchacz(jako("ola"));
    QString blad;
    // Payloads give the table, the operation and the row's id as text.
    const QString d = QString::number(id_[0]);
    qint64 idSprawdzenia = 0;
    ASSERT_EQ(zapiszSprawdzenie(db_, id_[0], "", QUuid::createUuid(), sprawdzenieTestowe(0, 1, 4), idSprawdzenia, blad),
              ZapisSprawdzenia::Zapisane)
        << blad.toStdString();
    const QString s = QString::number(idSprawdzenia);
    // A check saved through the fixture's connection reaches the listener.
    EXPECT_EQ(sluchacz.czekaj({"sprawdzenia INSERT " + s}), std::set<QString>{"sprawdzenia INSERT " + s});
    daneSwiadectw({"CZ-1"});
    // The id of the one certificate-data row, as the server gives it.
    const QString ds = serwer_->sql(baza_, "SELECT id FROM tarvena.dane_swiadectw");
    EXPECT_EQ(sluchacz.czekaj({"dane_swiadectw INSERT " + ds}), std::set<QString>{"dane_swiadectw INSERT " + ds});

    struct Przypadek {
        QString sql;
        std::set<QString> powiadomienia;
    };
    // Single-row tables report no id, and certificate texts report their pole instead. A statement
    // changing 101 rows gives one payload with a star.
    const Przypadek przypadki[] = {
        {"UPDATE tarvena.czujniki SET producent = 'Inny' WHERE id = " + d, {"czujniki UPDATE " + d}},
        {"INSERT INTO tarvena.teksty_swiadectwa (pole, tekst) VALUES ('Memo1', 'x')",
         {"teksty_swiadectwa INSERT Memo1"}},
        {"INSERT INTO tarvena.budzet (u_wzorca, k_wzorca, rozdzielczosc, roznica_temperatur, "
         "roznica_wspolczynnikow, regula) VALUES ('1', '2', '0,2', '0,5', '1', '1')",
         {"budzet INSERT"}},
        {"INSERT INTO tarvena.naglowek_raportu (tekst) VALUES ('Lab')", {"naglowek_raportu INSERT"}},
        {"UPDATE tarvena.naglowek_raportu SET tekst = 'Inne'", {"naglowek_raportu UPDATE"}},
        // A gauge deleted takes its check, each told.
        {"DELETE FROM tarvena.czujniki WHERE id = " + d, {"czujniki DELETE " + d, "sprawdzenia DELETE " + s}},
        {"DELETE FROM tarvena.dane_swiadectw", {"dane_swiadectw DELETE " + ds}},
        // A change of many rows is told once: read the table anew.
        {"INSERT INTO tarvena.sprawdzenia (czujnik, nr_dokumentu, data, sprawdzajacy, odchylki, nacisk_max, "
         "rozrzut_nacisku, histereza_nacisku, zmiana_wskazan, rozrzut_wskazan, histereza, blad_pelny_zakres, "
         "blad_2_obr, blad_1_obr, blad_05_obr, blad_01_obr) SELECT " +
             QString::number(id_[1]) +
             ", 'KC/' || n, '01.01.2027', 'Ola', '{1}', '-', '-', '-', '-', '-', 0, 0, 0, 0, 0, 0 FROM "
             "generate_series(1, 101) n",
         {"sprawdzenia INSERT *"}},
        // What is taken back is never told.
        {"BEGIN; DELETE FROM tarvena.czujniki; ROLLBACK", {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.sql.toStdString());
        // Each statement runs and commits on the server's own connection.
        serwer_->sql(baza_, p.sql);
        // Exactly the expected payloads must arrive, and chwila must then find nothing further.
        EXPECT_EQ(sluchacz.czekaj(p.powiadomienia), p.powiadomienia);
        EXPECT_TRUE(sluchacz.chwila().empty());
    }
}

TEST_F(Rekordy, AChangeIsToldOnlyWhenItsTransactionCommits) {
    Sluchacz sluchacz(jako("ola"));
    ASSERT_TRUE(db_.transaction());
    QSqlQuery q(db_);
    // The update stays inside an open transaction of the fixture's connection.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE tarvena.czujniki SET producent = 'Inny' WHERE id = %1").arg(id_[2])));
    // While the transaction is open, the listener hears nothing for 300 ms.
    EXPECT_TRUE(sluchacz.chwila().empty());
    ASSERT_TRUE(db_.commit());
    const std::set<QString> oczekiwane{"czujniki UPDATE " + QString::number(id_[2])};
    // PostgreSQL delivers a notification on commit, so the single notice arrives only now.
    EXPECT_EQ(sluchacz.czekaj(oczekiwane), oczekiwane);
}

TEST_F(Rekordy, ACheckDeletedTakesItsCertificateDataUnlessTheyMayBeAnothersCheck) {
    qint64 drugiCz3 = 0;
    QString blad;
    // A second gauge numbered CZ-3, which never gets a check.
    ASSERT_TRUE(dodajCzujnik(db_, plainGauge("CZ-3"), drugiCz3, blad)) << blad.toStdString();
    daneSwiadectw({"CZ-1", "CZ-2", "CZ-3"});
    // A check of the gauge, of the key of those data or of another document.
    const auto zapisz = [&](int czujnik, const QString& nrDokumentu) {
        // Every check shares the date and person of the certificate data's key. Only the gauge and
        // the document number vary.
        sprawdzenieRecord s = sprawdzenieTestowe(0, 1, 4);
        s.nrDokumentu = nrDokumentu;
        s.data = QStringLiteral("01.02.2026");
        s.sprawdzajacy = QStringLiteral("Anna");
        qint64 id = 0;
        EXPECT_EQ(zapiszSprawdzenie(db_, id_[czujnik], "", QUuid::createUuid(), s, id, blad),
                  ZapisSprawdzenia::Zapisane)
            << blad.toStdString();
        return id;
    };
    struct Przypadek {
        qint64 sprawdzenie;
        QString numeryDanych;
    };
    // One check of another document, then checks under the key's document: one for CZ-1, two for
    // CZ-2, one for CZ-3.
    const qint64 innegoDokumentu = zapisz(0, "KC/2");
    const qint64 pierwszego = zapisz(0, "KC/1");
    const qint64 drugiego = zapisz(1, "KC/1");
    const qint64 drugiegoPowtorzone = zapisz(1, "KC/1");
    const qint64 trzeciego = zapisz(2, "KC/1");
    // Deleted in this order. The other document's check leaves all three lines. The first CZ-2
    // check leaves CZ-2 while a second one has that key, and the second then removes it. The CZ-3
    // check leaves CZ-3 because another gauge has that number. The CZ-1 check removes CZ-1.
    const Przypadek przypadki[] = {
        {innegoDokumentu, "CZ-1,CZ-2,CZ-3"},
        {drugiego, "CZ-1,CZ-2,CZ-3"},  // another check of CZ-2 has the same key
        {drugiegoPowtorzone, "CZ-1,CZ-3"},
        {trzeciego, "CZ-1,CZ-3"},  // another gauge is CZ-3
        {pierwszego, "CZ-3"},
    };
    // Deletions go through jan, the connection allowed to delete checks.
    QSqlDatabase jan = jako("jan");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.sprawdzenie);
        ASSERT_TRUE(usunSprawdzenie(jan, p.sprawdzenie, blad)) << blad.toStdString();
        EXPECT_EQ(numeryDanychSwiadectw(), p.numeryDanych);
    }
    // All five checks are gone at the end.
    EXPECT_EQ(liczba("sprawdzenia"), 0);
}
