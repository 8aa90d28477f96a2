// Times start-up with a register of 5 000 gauges: the program's own start
// (UruchomProgram, as main runs it, the lab server's side registered as main
// registers it) on a bench of the lab server against the same start on a
// data folder holding the same gauges in czujniki.tvr. Each start is a fresh
// process of this executable, from its spawn to the first paint of the main
// window with the register listed; the two alternate pair by pair, each going
// first in every other pair. Reports the median times, the median of the
// pairs' ratios with their quartiles, and each one's fastest start.
//
// A bench keeps a copy of the register as it last read it (kopiarej.tvr)
// and starts from it while the server's register is at the copy's state:
// the pairs measure that start, the common one. After each pair a third
// start follows another bench's change of one gauge, so the copy is passed
// over and the register read from the server: reported beside them, not
// part of the goal.
//
// The server is the bench's own (tests/support/PgServer), reached over its
// unix socket (no TLS: a socket never uses it), as a login role of the
// operators, the schema made by serwer::przygotujSchemat and the gauges
// imported by the program's own import (serwer::wstawCzujniki).
//
// Usage: bench_start_serwer [pairs]   (offscreen unless QT_QPA_PLATFORM is set)
// The child: bench_start_serwer --program <folder> <gauges> runs the program
// on that data folder and ends once the list shows <gauges> rows painted.

#include "KomunikatyNaKonsole.h"
#include "app/Start.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "records/RekordySprawdzen.h"
#include "register/BazaCzujnikow.h"
#include "store/PlikSerwera.h"
#include "store/server/Connection.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/MagazynSerwera.h"
#include "store/server/Schema.h"
#include "support/PgServer.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCzujniki = 5000;
constexpr char kRolaStanowiska[] = "stanowisko_pomiarowe";

bool dziecko = false;
int oczekiwaneWiersze = 0;

qint64 teraz() {
    // steady_clock is the system's monotonic clock: the same in parent and child.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ends the child once the gauge list has been painted holding the whole
// register: the paint pass it is in then ends, and the window is on show.
class ListaNamalowana : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::Paint || koniec_ || !obj->isWidgetType()) return false;
        if (!lista_) {
            lista_ = static_cast<QWidget*>(obj)->window()->findChild<platform::TListView*>(QStringLiteral("ListView1"));
            if (!lista_) return false;
        }
        if (obj != lista_->viewport() || lista_->rowCount() < oczekiwaneWiersze) return false;
        koniec_ = true;
        QTimer::singleShot(0, qApp, [this] {
            std::printf("koniec %lld\ncpu %.3f\nwiersze %d\n", static_cast<long long>(teraz()),
                        1000.0 * double(std::clock()) / CLOCKS_PER_SEC, lista_->rowCount());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }

private:
    platform::TListView* lista_ = nullptr;
    bool koniec_ = false;
};

void przygotujDziecko() {
    if (!dziecko) return;
    static ListaNamalowana filtr;
    qApp->installEventFilter(&filtr);
    // A message would wait for an answer no one gives.
    static KomunikatyNaKonsole komunikaty;
    platform::setDialogHandler(&komunikaty);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(przygotujDziecko)

namespace {

[[noreturn]] void zawiodlo(const QString& co) {
    std::fprintf(stderr, "%s\n", co.toUtf8().constData());
    std::exit(3);
}

// Gauges as a laboratory registers them, after the shipped examples: dial
// gauges in millimetres of several ranges and makers, and some in inches
// with fewer requirements in force.
std::vector<czujnikRecord> rejestrLaboratorium() {
    struct Wzor {
        const char* przedrostek;
        const char* jednostka;
        const char* pola[19];  // zakres ... rozrzut_nacisku, czekboksy
    };
    static const Wzor wzory[] = {
        {"CZ-",
         "mm",
         {"10", "0,01", "1", "0,1", "0,1", "3", "20", "15", "12", "10", "5", "3", "5", "0,4", "1,5", "0,6", "0,7",
          "11111111000"}},
        {"CZ-",
         "mm",
         {"5", "0,01", "1", "0,2", "0,2", "3", "20", "15", "12", "10", "5", "3", "5", "0,4", "1,5", "0,6", "0,7",
          "11111111111"}},
        {"CZ-",
         "mm",
         {"1", "0,001", "0,2", "0,02", "0,1", "1", "5", "4", "3", "3", "2", "1", "2", "0,5", "1,5", "0,5", "0,5",
          "11111111000"}},
        {"CZ-",
         "mm",
         {"30", "0,01", "1", "0,5", "0,5", "4", "30", "20", "15", "12", "6", "3", "5", "0,7", "2,2", "0,8", "0,8",
          "11111111111"}},
        {"CC-",
         "cal",
         {"1", "0,001", "0,1", "0,01", "0,1", "30", "100", "75", "", "50", "30", "", "", "", "", "", "",
          "11101100000"}},
    };
    static const char* const producenci[] = {
        "Fabryka Przyrządów Pomiarowych",
        "Zakład Mechaniki Precyzyjnej",
        "Precyzja Sp. z o.o.",
        "Mitutoyo",
        "Käfer Messuhrenfabrik",
        "Zakłady Wytwórcze Narzędzi Pomiarowych Łódź",
    };
    std::vector<czujnikRecord> r;
    r.reserve(kCzujniki);
    for (int i = 0; i < kCzujniki; ++i) {
        const Wzor& w = wzory[(i * 7) % std::size(wzory)];
        czujnikRecord c;
        c.nrEwidencyjny = QStringLiteral("%1%2/%3")
                              .arg(QLatin1String(w.przedrostek))
                              .arg(i + 1, 4, 10, QLatin1Char('0'))
                              .arg(2009 + i % 16);
        c.producent = QString::fromUtf8(producenci[(i * 5 + i / 7) % std::size(producenci)]);
        c.jednostka = QLatin1String(w.jednostka);
        QString* const pola[] = {&c.zakres,           &c.dzialka,         &c.zakresNaObrot, &c.krok,     &c.krokObroty,
                                 &c.histereza,        &c.bladPelnyZakres, &c.blad2Obr,      &c.blad1Obr, &c.blad05Obr,
                                 &c.blad01Obr,        &c.rozrzutWskazan,  &c.zmianaWskazan, &c.naciskOd, &c.naciskDo,
                                 &c.histerezaNacisku, &c.rozrzutNacisku,  &c.czekboksy};
        for (size_t k = 0; k < std::size(pola); ++k) *pola[k] = QString::fromUtf8(w.pola[k]);
        r.push_back(std::move(c));
    }
    return r;
}

void zapiszPlik(const QString& sciezka, const QByteArray& tresc) {
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly) || f.write(tresc) != tresc.size()) zawiodlo(sciezka);
}

void sql(QSqlDatabase& db, const QString& polecenie) {
    QSqlQuery q(db);
    if (!q.exec(polecenie)) zawiodlo(polecenie.left(200) + QStringLiteral(": ") + q.lastError().text());
}

// A database with the schema and the register imported, a login role of the
// operators to work in it, vacuumed and analysed as the server's own
// maintenance leaves a table; the name of the database.
QString wypelnijSerwer(PgServer& pg, const std::vector<czujnikRecord>& rejestr) {
    const QString baza = pg.nowaBaza();
    {
        QSqlDatabase db;
        QString blad;
        if (!serwer::polacz(pg.ustawienia(baza), QStringLiteral("wypelnianie"), db, blad)) zawiodlo(blad);
        serwer::WynikInit w;
        if (!serwer::przygotujSchemat(db, w, blad)) zawiodlo(blad);
        if (!db.transaction()) zawiodlo(db.lastError().text());
        std::vector<qint64> id;
        if (!serwer::wstawCzujniki(db, rejestr, id, blad)) zawiodlo(blad);
        if (!db.commit()) zawiodlo(db.lastError().text());
        sql(db, QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                               "CREATE ROLE %1 LOGIN IN ROLE %2; END IF; END $$")
                    .arg(QLatin1String(kRolaStanowiska), QLatin1String(serwer::kRolaOperatora)));
        sql(db, QStringLiteral("VACUUM (ANALYZE) tarvena.czujniki"));
        sql(db, QStringLiteral("CHECKPOINT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wypelnianie"));
    ::sync();
    return baza;
}

double kwantyl(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const double x = p * double(v.size() - 1);
    const size_t i = static_cast<size_t>(x);
    return i + 1 < v.size() ? v[i] + (x - double(i)) * (v[i + 1] - v[i]) : v[i];
}

struct Przebieg {
    double start = 0, wall = 0, cpu = 0;  // ms: spawn to the painted list, spawn to exit, cpu at the paint
};

double liczbaPo(const QByteArray& wyjscie, const char* klucz) {
    const qsizetype i = wyjscie.indexOf(klucz);
    return i >= 0 ? std::atof(wyjscie.constData() + i + std::strlen(klucz)) : -1;
}

Przebieg uruchom(const QString& program, const QStringList& argumenty) {
    QProcess p;
    const qint64 t0 = teraz();
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        zawiodlo(QStringLiteral("the child did not end well: %1 %2")
                     .arg(argumenty.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAllStandardError())));
    Przebieg r;
    r.wall = double(teraz() - t0) / 1e3;
    const QByteArray wyjscie = p.readAllStandardOutput();
    if (liczbaPo(wyjscie, "wiersze ") != kCzujniki)
        zawiodlo(QStringLiteral("the list did not show the register: ") + QString::fromLocal8Bit(wyjscie));
    r.start = (liczbaPo(wyjscie, "koniec ") - double(t0)) / 1e3;
    r.cpu = liczbaPo(wyjscie, "cpu ");
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc >= 4 && std::strcmp(argv[1], "--program") == 0) {
        dziecko = true;
        oczekiwaneWiersze = std::atoi(argv[3]);
        platform::setDataFolder(QString::fromLocal8Bit(argv[2]));
        magazyn::ustawOtwarcieSerwera(serwer::otworzMagazynSerwera);
        int n = 1;
        return UruchomProgram(n, argv);
    }

    const int pary = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::vector<czujnikRecord> rejestr = rejestrLaboratorium();
    QTemporaryDir folder, stanowisko;
    if (!folder.isValid() || !stanowisko.isValid()) return 3;
    // The data folder: the register and an empty check database.
    zapiszPlik(folder.filePath(QString::fromLatin1(rejestr::kPlikCzujnikow)), rejestr::formatujBazeCzujnikow(rejestr));
    zapiszPlik(folder.filePath(QStringLiteral("sprawdze.tvr")), PustaBazaSprawdzen());

    // The parent's own, for the server's process and the children's.
    QCoreApplication app(argc, argv);
    PgServer pg;
    QString baza;
    {
        QString blad;
        if (!pg.uruchom(blad)) zawiodlo(blad);
        baza = wypelnijSerwer(pg, rejestr);
        // The bench of the lab server: its folder names the server alone.
        zapiszPlik(stanowisko.filePath(QLatin1String(magazyn::kPlikSerwera)),
                   QStringLiteral("%1\r\nhost=%2\r\nport=%3\r\ndbname=%4\r\nuser=%5\r\n")
                       .arg(QLatin1String(magazyn::kNaglowekSerwera), pg.gniazdo())
                       .arg(pg.port())
                       .arg(baza, QLatin1String(kRolaStanowiska))
                       .toLatin1());
    }

    const QString ja = QString::fromLocal8Bit(argv[0]);
    const QString ile = QString::number(kCzujniki);
    const QStringList naFolderze = {QStringLiteral("--program"), folder.path(), ile};
    const QStringList naSerwerze = {QStringLiteral("--program"), stanowisko.path(), ile};
    // One of each first, untimed: the libraries come into the page cache,
    // each folder gets what the program adds at its first start, and the
    // server has the table in its buffers.
    uruchom(ja, naFolderze);
    uruchom(ja, naSerwerze);
    double obciazenie[3] = {};
    getloadavg(obciazenie, 3);
    const double obciazeniePrzed = obciazenie[0];
    std::vector<double> ss, sf, rs, ws, wf, rw, cs, cf, rc, sz, rz;
    for (int i = 0; i < pary; ++i) {
        // Each goes first in every other pair, so neither gains from what
        // the one before it left warm.
        Przebieg s, f;
        if (i % 2 == 0) {
            s = uruchom(ja, naSerwerze);
            f = uruchom(ja, naFolderze);
        } else {
            f = uruchom(ja, naFolderze);
            s = uruchom(ja, naSerwerze);
        }
        ss.push_back(s.start), sf.push_back(f.start), rs.push_back(s.start / f.start);
        ws.push_back(s.wall), wf.push_back(f.wall), rw.push_back(s.wall / f.wall);
        cs.push_back(s.cpu), cf.push_back(f.cpu), rc.push_back(s.cpu / f.cpu);
        // Another bench changes one gauge while this one is off.
        if (pg.psql(baza, QString(),
                    QStringLiteral("UPDATE tarvena.czujniki SET producent = producent WHERE kolejnosc = %1")
                        .arg(i % kCzujniki + 1)) != 0)
            zawiodlo(QStringLiteral("the register could not be changed"));
        const Przebieg z = uruchom(ja, naSerwerze);
        sz.push_back(z.start), rz.push_back(z.start / f.start);
    }
    getloadavg(obciazenie, 3);
    std::printf("start-up with %d gauges in the register, %d pairs; load average %.2f before, %.2f after\n", kCzujniki,
                pary, obciazeniePrzed, obciazenie[0]);
    std::printf("lab server: own PostgreSQL over its unix socket (no TLS), operator role %s\n", kRolaStanowiska);
    std::printf("| %-34s | %10s | %10s | %-20s |\n", "median", "server", "folder", "ratio (quartiles)");
    const auto wiersz = [](const char* co, const std::vector<double>& a, const std::vector<double>& b,
                           const std::vector<double>& r) {
        std::printf("| %-34s | %7.1f ms | %7.1f ms | %5.2fx (%.2f-%.2f)    |\n", co, kwantyl(a, 0.5), kwantyl(b, 0.5),
                    kwantyl(r, 0.5), kwantyl(r, 0.25), kwantyl(r, 0.75));
    };
    wiersz("spawn to the painted register", ss, sf, rs);
    wiersz("the same, register changed since", sz, sf, rz);
    wiersz("spawn to exit", ws, wf, rw);
    wiersz("cpu at the painted register", cs, cf, rc);
    // Whatever else runs on the machine only adds time: each one's fastest
    // start is its cost with the least of that.
    const auto najkrotszy = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("| %-34s | %7.1f ms | %7.1f ms | %5.2fx                 |\n", "fastest spawn to painted register",
                najkrotszy(ss), najkrotszy(sf), najkrotszy(ss) / najkrotszy(sf));
    std::printf("goal: the server's start at most 1.2x the folder's\n");
    pg.zatrzymaj();
    return 0;
}
