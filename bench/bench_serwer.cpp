// Times tarvena-serwer's import and export of a data folder of 1 000 gauges
// and N checks of 202 deviations (100 000: years of a laboratory, 69 MB),
// each against the floor of the same rows moved by the server's own bulk
// path, written here apart from the program: psql's \copy of the checks
// into a copy of the checks' table (its indexes and defaults, a file made
// beforehand), and \copy of them out to a file in storage order. Import and
// floor alternate (import, floor, import, floor...), so both see the same
// machine; each import goes into a fresh database with the schema.
//
// Usage: bench_serwer [checks...]   (default: 10000 100000)

#include "FolderyTestowe.h"
#include "PomiarCzasu.h"
#include "store/server/Przeniesienie.h"
#include "store/server/Schema.h"
#include "support/PgServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Shared column list for both floor commands, so \copy in and \copy out move the same columns in
// the same order; the tab-separated fields written by plikPodlogi must follow exactly this order.
const char* const kKolumny =
    "czujnik, kolejnosc, nr_dokumentu, data, sprawdzajacy, odchylki, nacisk_max, rozrzut_nacisku, "
    "histereza_nacisku, zmiana_wskazan, rozrzut_wskazan, histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr, "
    "blad_05_obr, blad_01_obr";

// Every failure prints its message and ends the process with exit code 3, so no timing line is
// printed for a run that did not finish.
[[noreturn]] void zawiodlo(const QString& co) {
    std::fprintf(stderr, "%s\n", co.toUtf8().constData());
    std::exit(3);
}

QSqlDatabase polaczZ(PgServer& pg, const QString& baza) {
    QSqlDatabase db;
    QString blad;
    if (!serwer::polacz(pg.ustawienia(baza), baza, db, blad)) zawiodlo(blad);
    return db;
}

// Each call creates a new database and sets up the schema in it; only the name is returned, and
// callers open their own connection with polaczZ.
QString bazaZeSchematem(PgServer& pg) {
    const QString baza = pg.nowaBaza();
    QSqlDatabase db = polaczZ(pg, baza);
    serwer::WynikInit w;
    QString blad;
    if (!serwer::przygotujSchemat(db, w, blad)) zawiodlo(blad);
    return baza;
}

// The checks as COPY's text rows, with the gauges' identities of `baza`.
void plikPodlogi(PgServer& pg, const QString& baza, int liczba, const QString& plik) {
    // The server joins the gauges' ids in storage order into one comma-separated string, which is
    // split here; the index that sprawdzenieTestowe puts in s.czujnik picks from this list.
    const QStringList id = pg.sql(baza,
                                  "SELECT string_agg(id::text, ',' ORDER BY kolejnosc) FROM "
                                  "tarvena.czujniki")
                               .split(',');
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly)) zawiodlo(plik);
    QByteArray kawalek;
    for (int i = 0; i < liczba; ++i) {
        // The gauge index is (i * 7919) mod the gauge count, which spreads checks over the gauges:
        // with 1 000 gauges, check 1 goes to 919 and check 2 to 838.
        const sprawdzenieRecord s = sprawdzenieTestowe((i * 7919) % id.size(), i);
        QByteArray odchylki = "{";
        // Builds the deviations as an array literal in COPY's text form, for example {3,-5,0},
        // with each value cast to int.
        for (size_t k = 0; k < s.odchylki.size(); ++k)
            odchylki += (k ? "," : "") + QByteArray::number(static_cast<int>(s.odchylki[k]));
        // kolejnosc is i + 1, so the rows are numbered from 1 in the order they appear in the
        // file.
        QList<QByteArray> pola{id[s.czujnik].toLatin1(), QByteArray::number(i + 1), s.nrDokumentu.toUtf8(),
                               s.data.toUtf8(),          s.sprawdzajacy.toUtf8(),   odchylki + "}"};
        for (const QString& p : s.parametry) pola << p.toUtf8();
        for (const int w : s.wyniki) pola << QByteArray::number(w);
        kawalek += pola.join('\t') + '\n';
        // Output is buffered and flushed once the buffer passes 1 << 20 bytes (1 048 576); the
        // write after the loop flushes the remainder.
        if (kawalek.size() > (1 << 20)) f.write(kawalek), kawalek.clear();
    }
    f.write(kawalek);
}

void psql(PgServer& pg, const QString& baza, const QString& polecenie) {
    QString bledy;
    if (pg.psql(baza, QString(), polecenie, nullptr, &bledy) != 0) zawiodlo(bledy);
}

void zmierzRozmiar(PgServer& pg, int liczba, const QString& katalog, int pary) {
    const QString folder = katalog + "/folder";
    duzyFolder(folder, liczba);
    std::printf("\n%d checks, sprawdze.tvr %lld bytes\n", liczba,
                static_cast<long long>(QFileInfo(plikW(folder, serwer::kPlikSprawdzen)).size()));

    // The floor's database: the register imported, a copy of the checks' table.
    const QString podloga = bazaZeSchematem(pg);
    {
        // Only the register file is copied into its own folder, so this import brings in the
        // gauges but no checks; the floor's checks come from \copy into tarvena.podloga.
        const QString rejestr = katalog + "/rejestr";
        zapiszW(rejestr, rejestr::kPlikCzujnikow, fileBytes(plikW(folder, rejestr::kPlikCzujnikow)));
        QSqlDatabase db = polaczZ(pg, podloga);
        serwer::WynikPrzeniesienia w;
        QString blad;
        if (!serwer::importujFolder(db, rejestr, w, blad)) zawiodlo(blad);
    }
    // INCLUDING ALL copies the indexes and defaults, so the floor's \copy pays the same index
    // upkeep as the import.
    psql(pg, podloga, "CREATE TABLE tarvena.podloga (LIKE tarvena.sprawdzenia INCLUDING ALL)");
    const QString wiersze = katalog + "/wiersze.tsv";
    plikPodlogi(pg, podloga, liczba, wiersze);

    std::vector<double> importy, podlogiImportu, eksporty, podlogiEksportu, ilorazyImportu, ilorazyEksportu;
    QString ostatnia;
    // Every pair imports into a fresh database; ostatnia keeps its name so that both the export
    // and the floor export read the rows that were just imported.
    for (int p = 0; p < pary; ++p) {
        ostatnia = bazaZeSchematem(pg);
        QSqlDatabase db = polaczZ(pg, ostatnia);
        serwer::WynikPrzeniesienia w;
        QString blad;
        const Pomiar imp = zmierz(
            1, [] {},
            [&] {
                if (!serwer::importujFolder(db, folder, w, blad)) zawiodlo(blad);
            });
        // The TRUNCATE runs as the first callable, before the \copy, so each floor import starts
        // with an empty table, as the import does.
        const Pomiar podImp = zmierz(
            1, [&] { psql(pg, podloga, "TRUNCATE tarvena.podloga"); },
            [&] { psql(pg, podloga, QStringLiteral("\\copy tarvena.podloga (%1) FROM '%2'").arg(kKolumny, wiersze)); });
        const QString cel = katalog + "/eksport";
        const Pomiar eks = zmierz(
            1, [&] { QDir(cel).removeRecursively(); },
            [&] {
                if (!serwer::eksportujFolder(db, cel, w, blad)) zawiodlo(blad);
            });
        const Pomiar podEks = zmierz(
            1, [] {},
            [&] {
                psql(pg, ostatnia,
                     QStringLiteral("\\copy (SELECT %1 FROM tarvena.sprawdzenia ORDER BY kolejnosc) TO '%2'")
                         .arg(kKolumny, katalog + "/wyjscie.tsv"));
            });
        importy.push_back(imp.mediana);
        podlogiImportu.push_back(podImp.mediana);
        eksporty.push_back(eks.mediana);
        podlogiEksportu.push_back(podEks.mediana);
        // A ratio is taken within each pair, so a change in machine load between pairs affects
        // both sides of the ratio.
        ilorazyImportu.push_back(imp.mediana / podImp.mediana);
        ilorazyEksportu.push_back(eks.mediana / podEks.mediana);
        db.close();
    }
    // Takes v by value because it sorts it. It picks the middle element: index 1 of 3 values, or
    // the upper middle (index 2) of 4. pary must be at least 1.
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto zakres = [](const std::vector<double>& v) {
        return std::pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    const auto [iMin, iMax] = zakres(ilorazyImportu);
    const auto [eMin, eMax] = zakres(ilorazyEksportu);
    std::printf("  import  %8.0f ms   floor (\\copy in)  %7.0f ms   ratio %.2f (%.2f-%.2f)\n", mediana(importy),
                mediana(podlogiImportu), mediana(ilorazyImportu), iMin, iMax);
    std::printf("  export  %8.0f ms   floor (\\copy out) %7.0f ms   ratio %.2f (%.2f-%.2f)\n", mediana(eksporty),
                mediana(podlogiEksportu), mediana(ilorazyEksportu), eMin, eMax);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<int> rozmiary;
    // Arguments go through atoi, so a non-numeric argument becomes 0 checks.
    for (int i = 1; i < argc; ++i) rozmiary.push_back(std::atoi(argv[i]));
    if (rozmiary.empty()) rozmiary = {10000, 100000};
    PgServer pg;
    QString blad;
    if (!pg.uruchom(blad)) zawiodlo(blad);
    QTemporaryDir katalog;
    if (!katalog.isValid()) zawiodlo("folder tymczasowy");
    // The array starts at zero, so if getloadavg fails the printed load is 0.00; the loads before
    // and after show whether the machine was busy during the run.
    double obciazenie[3] = {};
    getloadavg(obciazenie, 3);
    std::printf("load average before: %.2f\n", obciazenie[0]);
    // Each size gets its own subfolder of the temporary folder and runs three import/export pairs.
    for (const int liczba : rozmiary) zmierzRozmiar(pg, liczba, katalog.filePath(QString::number(liczba)), 3);
    getloadavg(obciazenie, 3);
    std::printf("\nload average after: %.2f\n", obciazenie[0]);
    pg.zatrzymaj();
    return 0;
}
