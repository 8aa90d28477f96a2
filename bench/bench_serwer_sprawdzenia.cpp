// Times what a bench asks of the lab server at every click and every check
// stored, on databases of 10 000, 100 000 and 1 000 000 checks of 202
// deviations over 5 000 gauges as a laboratory holds them (a fifth of the
// checks on 500 busy gauges, the rest over all), each against the floor of
// the same work written here apart from the program: a bare QSqlQuery of
// the same statement, prepared once on the same connection, its rows read
// (all at once, as a query not made forward-only reads them) into the same
// kind of result.
// - listing a gauge's checks: a gauge of 300 checks spread evenly over the
//   whole storage order, and a gauge of 10, the same at every size;
// - loading one check whole (each of the 300 gauge's checks in turn);
// - storing a check with its UUID, against the same row inserted alone
//   (the server commits it at the statement's end), and against the same
//   row inserted between BEGIN and COMMIT.
// Program and floor alternate in one process (program, floor, program,
// floor...) after an untimed pair that warms both; each line gives the
// median times, the median of the pairs' ratios and their middle half
// (quartiles). The databases are filled by the server itself
// (generate_series), which is not timed.
//
// Usage: bench_serwer_sprawdzenia [checks...]   (default: 10000 100000 1000000)

#include "store/server/Connection.h"
#include "store/server/Schema.h"
#include "store/server/SprawdzeniaSql.h"
#include "support/PgServer.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCzujniki = 5000;
constexpr int kDuzy = 300;  // checks of the gauge listed
constexpr int kMaly = 10;   // checks of the small gauge listed
constexpr int kPary = 301;

[[noreturn]] void zawiodlo(const QString& co) {
    std::fprintf(stderr, "%s\n", co.toUtf8().constData());
    std::exit(3);
}

QSqlDatabase polaczZ(PgServer& pg, const QString& baza, const QString& nazwa) {
    QSqlDatabase db;
    QString blad;
    if (!serwer::polacz(pg.ustawienia(baza), nazwa, db, blad)) zawiodlo(blad);
    return db;
}

void sql(QSqlDatabase& db, const QString& polecenie) {
    QSqlQuery q(db);
    if (!q.exec(polecenie)) zawiodlo(polecenie.left(200) + QStringLiteral(": ") + q.lastError().text());
}

qint64 liczbaZ(QSqlDatabase& db, const QString& polecenie) {
    QSqlQuery q(db);
    if (!q.exec(polecenie) || !q.next()) zawiodlo(polecenie + QStringLiteral(": ") + q.lastError().text());
    return q.value(0).toLongLong();
}

const char* const kKolumny =
    "nr_dokumentu, data, sprawdzajacy, odchylki, nacisk_max, rozrzut_nacisku, histereza_nacisku, zmiana_wskazan, "
    "rozrzut_wskazan, histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr, blad_05_obr, blad_01_obr";

// What was filled: the gauges listed, and the checks of the big one.
struct Baza {
    QString nazwa;
    qint64 duzy = 0, maly = 0, zapisywany = 0;  // gauges' identities
    std::vector<qint64> sprawdzeniaDuzego;
};

// A database with the schema, 5 000 gauges and `liczba` checks, as the
// server's superuser, with triggers and references left unchecked while
// filling (session_replication_role), then vacuumed and analysed as the
// server's own maintenance leaves a table.
Baza wypelnij(PgServer& pg, int liczba) {
    Baza b;
    b.nazwa = pg.nowaBaza();
    QSqlDatabase db = polaczZ(pg, b.nazwa, QStringLiteral("wypelnianie"));
    {
        serwer::WynikInit w;
        QString blad;
        if (!serwer::przygotujSchemat(db, w, blad)) zawiodlo(blad);
    }
    sql(db, QStringLiteral("SET session_replication_role = replica"));
    sql(db, QStringLiteral(
                "INSERT INTO tarvena.czujniki (nr_ewidencyjny, producent, jednostka, zakres, dzialka, zakres_na_obrot, "
                "krok, krok_obroty, histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr, blad_05_obr, blad_01_obr, "
                "rozrzut_wskazan, zmiana_wskazan, nacisk_od, nacisk_do, histereza_nacisku, rozrzut_nacisku, czekboksy) "
                "SELECT 'CZ-' || g, 'Mitutoyo', 'mm', '10', '0,01', '1', '0,1', '0,1', '9', '9', '9', '9', '9', '9', "
                "'3', '4', '0,4', '1,5', '0,3', '0,2', '11111111111' FROM generate_series(1, %1) g")
                .arg(kCzujniki));
    // 97 series of deviations within +-60, taken in turn.
    sql(db, QStringLiteral("CREATE TEMP TABLE serie AS SELECT k, array_agg((((hashint4(k * 1000 + j)::bigint & "
                           "2147483647) % 121) - 60)::integer ORDER BY j) AS a FROM generate_series(0, 96) k, "
                           "generate_series(1, 202) j GROUP BY k"));
    // Gauge 1 gets 300 checks and gauge 2 ten, each spread evenly over the
    // storage order; of the rest a fifth goes to gauges 3-500, the others
    // to any of 3-5000.
    const QString n = QString::number(liczba);
    sql(db, QStringLiteral(
                "INSERT INTO tarvena.sprawdzenia (czujnik, kolejnosc, %1) "
                "SELECT c.id, s.i, 'DK/' || s.i || '/' || (2015 + s.i / 100000), "
                "lpad((1 + s.i % 28)::text, 2, '0') || '.' || lpad((1 + s.i % 12)::text, 2, '0') || '.' || "
                "(2015 + s.i / 100000), (ARRAY['Łukasz Żółć', 'Anna Nowak', 'Jan Zieliński'])[1 + s.i % 3], "
                "t.a, '1,2', '0,1', '0,05', '-', '-', 4, 18, 15, 12, 9, 3 "
                "FROM (SELECT i, CASE "
                " WHEN (i::bigint * %3) / %2 <> ((i - 1)::bigint * %3) / %2 THEN 1"
                " WHEN ((i::bigint + %2 / 20 + 7) * %4) / %2 <> ((i - 1 + %2 / 20 + 7)::bigint * %4) / %2 THEN 2"
                " WHEN (hashint4(i)::bigint & 2147483647) % 5 = 0 THEN 3 + ((hashint4(i)::bigint & 2147483647) / 5) "
                "% 498"
                " ELSE 3 + ((hashint4(i)::bigint & 2147483647) / 5) % %5 END AS g "
                " FROM generate_series(1, %2) i) s "
                "JOIN serie t ON t.k = s.i % 97 JOIN tarvena.czujniki c ON c.kolejnosc = s.g")
                .arg(QLatin1String(kKolumny), n)
                .arg(kDuzy)
                .arg(kMaly)
                .arg(kCzujniki - 2));
    sql(db, QStringLiteral("SELECT setval('tarvena.kolejnosc_sprawdzen', %1)").arg(n));
    sql(db, QStringLiteral("RESET session_replication_role"));
    sql(db, QStringLiteral("VACUUM (ANALYZE) tarvena.sprawdzenia"));
    sql(db, QStringLiteral("VACUUM (ANALYZE) tarvena.czujniki"));
    sql(db, QStringLiteral("CHECKPOINT"));
    // The filled table written out by the system before anything is timed.
    ::sync();

    b.duzy = liczbaZ(db, QStringLiteral("SELECT id FROM tarvena.czujniki WHERE kolejnosc = 1"));
    b.maly = liczbaZ(db, QStringLiteral("SELECT id FROM tarvena.czujniki WHERE kolejnosc = 2"));
    b.zapisywany = liczbaZ(db, QStringLiteral("SELECT id FROM tarvena.czujniki WHERE kolejnosc = 3"));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT id FROM tarvena.sprawdzenia WHERE czujnik = %1 ORDER BY kolejnosc").arg(b.duzy)))
        zawiodlo(q.lastError().text());
    while (q.next()) b.sprawdzeniaDuzego.push_back(q.value(0).toLongLong());
    const qint64 mali =
        liczbaZ(db, QStringLiteral("SELECT count(*) FROM tarvena.sprawdzenia WHERE czujnik = %1").arg(b.maly));
    const qint64 najwiecej = liczbaZ(
        db, QStringLiteral("SELECT max(n) FROM (SELECT count(*) n FROM tarvena.sprawdzenia GROUP BY czujnik) x"));
    const qint64 mb = liczbaZ(db, QStringLiteral("SELECT pg_total_relation_size('tarvena.sprawdzenia') / 1000000"));
    std::printf(
        "\n%d checks over %d gauges (%lld MB with indexes): listed gauges of %zu and %lld checks, the "
        "busiest %lld\n",
        liczba, kCzujniki, mb, b.sprawdzeniaDuzego.size(), mali, najwiecej);
    if (b.sprawdzeniaDuzego.size() != kDuzy || mali != kMaly) zawiodlo(QStringLiteral("rozklad"));
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("wypelnianie"));
    return b;
}

// ---- the floors: Qt's SQL module used plainly, nothing of the program's

struct WierszListy {
    qint64 id;
    QString nrDokumentu, data, sprawdzajacy;
};

struct Rekord {
    qint64 czujnik = 0;
    QString nrDokumentu, data, sprawdzajacy;
    std::vector<double> odchylki;
    QString parametry[5];
    int wyniki[6] = {};
};

class Podloga {
public:
    explicit Podloga(QSqlDatabase& db) : db_(db), lista_(db), jedno_(db), wstaw_(db), wstawWTransakcji_(db) {
        przygotuj(lista_, QStringLiteral("SELECT id, nr_dokumentu, data, sprawdzajacy FROM tarvena.sprawdzenia "
                                         "WHERE czujnik = ? ORDER BY kolejnosc"));
        przygotuj(
            jedno_,
            QStringLiteral("SELECT czujnik, %1 FROM tarvena.sprawdzenia WHERE id = ?").arg(QLatin1String(kKolumny)));
        const QString wstaw = QStringLiteral(
                                  "INSERT INTO tarvena.sprawdzenia (uuid, czujnik, %1) VALUES (?::uuid, ?, ?, ?, ?, "
                                  "?::integer[], ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id")
                                  .arg(QLatin1String(kKolumny));
        przygotuj(wstaw_, wstaw);
        przygotuj(wstawWTransakcji_, wstaw);
    }

    void lista(qint64 czujnik, std::vector<WierszListy>& wiersze) {
        lista_.bindValue(0, czujnik);
        if (!lista_.exec()) zawiodlo(lista_.lastError().text());
        wiersze.clear();
        while (lista_.next())
            wiersze.push_back({lista_.value(0).toLongLong(), lista_.value(1).toString(), lista_.value(2).toString(),
                               lista_.value(3).toString()});
    }

    void wczytaj(qint64 id, Rekord& r) {
        jedno_.bindValue(0, id);
        if (!jedno_.exec() || !jedno_.next()) zawiodlo(jedno_.lastError().text());
        r.czujnik = jedno_.value(0).toLongLong();
        r.nrDokumentu = jedno_.value(1).toString();
        r.data = jedno_.value(2).toString();
        r.sprawdzajacy = jedno_.value(3).toString();
        const QByteArray tablica = jedno_.value(4).toString().toLatin1();
        r.odchylki.clear();
        const char* p = tablica.constData() + 1;  // after "{"
        while (*p && *p != '}') {
            char* dalej = nullptr;
            r.odchylki.push_back(static_cast<double>(std::strtol(p, &dalej, 10)));
            p = *dalej == ',' ? dalej + 1 : dalej;
        }
        for (int i = 0; i < 5; ++i) r.parametry[i] = jedno_.value(5 + i).toString();
        for (int i = 0; i < 6; ++i) r.wyniki[i] = jedno_.value(10 + i).toInt();
    }

    qint64 zapisz(qint64 czujnik, const QUuid& uuid, const Rekord& r, bool wTransakcji) {
        QSqlQuery& q = wTransakcji ? wstawWTransakcji_ : wstaw_;
        QString tablica = QStringLiteral("{");
        for (size_t i = 0; i < r.odchylki.size(); ++i) {
            if (i) tablica += QLatin1Char(',');
            tablica += QString::number(static_cast<int>(r.odchylki[i]));
        }
        tablica += QLatin1Char('}');
        q.bindValue(0, uuid.toString(QUuid::WithoutBraces));
        q.bindValue(1, czujnik);
        q.bindValue(2, r.nrDokumentu);
        q.bindValue(3, r.data);
        q.bindValue(4, r.sprawdzajacy);
        q.bindValue(5, tablica);
        for (int i = 0; i < 5; ++i) q.bindValue(6 + i, r.parametry[i]);
        for (int i = 0; i < 6; ++i) q.bindValue(11 + i, r.wyniki[i]);
        if (wTransakcji && !db_.transaction()) zawiodlo(db_.lastError().text());
        if (!q.exec() || !q.next()) zawiodlo(q.lastError().text());
        const qint64 id = q.value(0).toLongLong();
        if (wTransakcji && !db_.commit()) zawiodlo(db_.lastError().text());
        return id;
    }

private:
    static void przygotuj(QSqlQuery& q, const QString& tekst) {
        if (!q.prepare(tekst)) zawiodlo(q.lastError().text());
    }

    QSqlDatabase db_;
    QSqlQuery lista_, jedno_, wstaw_, wstawWTransakcji_;
};

// ---- timing

double sekundy(const std::function<void()>& co) {
    const auto t0 = std::chrono::steady_clock::now();
    co();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double kwantyl(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const double x = p * double(v.size() - 1);
    const size_t i = static_cast<size_t>(x);
    return i + 1 < v.size() ? v[i] + (x - double(i)) * (v[i + 1] - v[i]) : v[i];
}

struct Wynik {
    double program = 0, podloga = 0;    // median, ms
    double iloraz = 0, q1 = 0, q3 = 0;  // the pairs' ratios: median and quartiles
};

// `pary` pairs of program then floor, after one untimed pair; the pair's
// index is handed to both, so they do the same work.
Wynik paryAB(int pary, const std::function<void(int)>& program, const std::function<void(int)>& podloga) {
    program(0);
    podloga(0);
    std::vector<double> a, b, r;
    for (int i = 1; i <= pary; ++i) {
        a.push_back(sekundy([&] { program(i); }));
        b.push_back(sekundy([&] { podloga(i); }));
        r.push_back(a.back() / b.back());
    }
    return {kwantyl(a, 0.5) * 1e3, kwantyl(b, 0.5) * 1e3, kwantyl(r, 0.5), kwantyl(r, 0.25), kwantyl(r, 0.75)};
}

void wypisz(const char* co, const Wynik& w, const char* podloga) {
    std::printf("| %-38s | %8.3f ms | %8.3f ms %-26s | %5.2fx (%.2f-%.2f) |\n", co, w.program, w.podloga, podloga,
                w.iloraz, w.q1, w.q3);
    std::fflush(stdout);
}

Rekord rekordPodlogi(const sprawdzenieRecord& s) {
    Rekord r;
    r.nrDokumentu = s.nrDokumentu;
    r.data = s.data;
    r.sprawdzajacy = s.sprawdzajacy;
    r.odchylki = s.odchylki;
    for (int i = 0; i < 5; ++i) r.parametry[i] = s.parametry[static_cast<size_t>(i)];
    for (int i = 0; i < 6; ++i) r.wyniki[i] = s.wyniki[static_cast<size_t>(i)];
    return r;
}

void zmierzRozmiar(PgServer& pg, int liczba) {
    const Baza b = wypelnij(pg, liczba);
    // One connection for both, so both talk to the same server process.
    QSqlDatabase program = polaczZ(pg, b.nazwa, QStringLiteral("stanowisko"));
    QSqlDatabase& podloga = program;
    {
        Podloga p(podloga);
        QString blad;
        std::vector<serwer::SprawdzenieNaLiscie> lista;
        std::vector<WierszListy> wiersze;
        const auto listaProgramu = [&](qint64 czujnik, size_t ile) {
            return [&, czujnik, ile](int) {
                if (!serwer::listaSprawdzen(program, czujnik, lista, blad) || lista.size() != ile) zawiodlo(blad);
            };
        };
        const auto listaPodlogi = [&](qint64 czujnik, size_t ile) {
            return [&, czujnik, ile](int) {
                p.lista(czujnik, wiersze);
                if (wiersze.size() != ile) zawiodlo(QStringLiteral("lista"));
            };
        };
        std::printf("| %-38s | %11s | %-38s | %-18s |\n", "operation", "program", "floor", "ratio (quartiles)");
        wypisz("list a gauge's 300 checks", paryAB(kPary, listaProgramu(b.duzy, kDuzy), listaPodlogi(b.duzy, kDuzy)),
               "(same SELECT)");
        wypisz("list a gauge's 10 checks", paryAB(kPary, listaProgramu(b.maly, kMaly), listaPodlogi(b.maly, kMaly)),
               "(same SELECT)");

        sprawdzenieRecord s;
        qint64 czujnik = 0;
        Rekord r;
        const auto ktore = [&](int i) {
            return b.sprawdzeniaDuzego[static_cast<size_t>(i) % b.sprawdzeniaDuzego.size()];
        };
        // The two sides of a pair load neighbouring checks of the gauge: the
        // second to read the same one would find it in the processor's
        // caches, warmed by the first.
        wypisz("load one check (202 deviations)",
               paryAB(
                   kPary,
                   [&](int i) {
                       if (!serwer::wczytajSprawdzenie(program, ktore(2 * i), s, czujnik, blad) ||
                           s.odchylki.size() != 202)
                           zawiodlo(blad);
                   },
                   [&](int i) {
                       p.wczytaj(ktore(2 * i + 1), r);
                       if (r.odchylki.size() != 202) zawiodlo("wczytanie");
                   }),
               "(same SELECT)");

        // The check stored is the one loaded last, under a new UUID each time.
        const Rekord doZapisu = rekordPodlogi(s);
        for (const bool wTransakcji : {false, true}) {
            const Wynik w = paryAB(
                kPary,
                [&](int) {
                    qint64 id = 0;
                    if (serwer::zapiszSprawdzenie(program, b.zapisywany, QStringLiteral("CZ-3"), QUuid::createUuid(), s,
                                                  id, blad) != serwer::ZapisSprawdzenia::Zapisane)
                        zawiodlo(blad);
                },
                [&](int) { p.zapisz(b.zapisywany, QUuid::createUuid(), doZapisu, wTransakcji); });
            wypisz("store a check with its UUID", w, wTransakcji ? "(BEGIN, INSERT, COMMIT)" : "(INSERT alone)");
        }
    }
    program.close();
    program = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("stanowisko"));
    QString bledy;
    if (pg.psql(QStringLiteral("postgres"), QString(), QStringLiteral("DROP DATABASE %1").arg(b.nazwa), nullptr,
                &bledy) != 0)
        zawiodlo(bledy);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<int> rozmiary;
    for (int i = 1; i < argc; ++i) rozmiary.push_back(std::atoi(argv[i]));
    if (rozmiary.empty()) rozmiary = {10000, 100000, 1000000};
    PgServer pg;
    QString blad;
    if (!pg.uruchom(blad)) zawiodlo(blad);
    double obciazenie[3] = {};
    getloadavg(obciazenie, 3);
    std::printf("load average before: %.2f\n", obciazenie[0]);
    for (const int liczba : rozmiary) {
        zmierzRozmiar(pg, liczba);
        getloadavg(obciazenie, 3);
        std::printf("load average: %.2f\n", obciazenie[0]);
    }
    pg.zatrzymaj();
    return 0;
}
