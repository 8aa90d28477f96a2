#pragma once
// Data folders for the server's tests, written as the program writes them
// (its own formatters), and the comparison of two folders file by file.

#include "platform/Cp1250.h"
#include "records/RekordySprawdzen.h"
#include "register/BazaCzujnikow.h"
#include "reports/DaneSwiadectwa.h"
#include "reports/NaglowekRaportu.h"
#include "reports/Niepewnosc.h"
#include "reports/TrescSwiadectwa.h"
#include "store/server/FolderDanych.h"
#include "support/CertificateData.h"
#include "support/FileBytes.h"
#include "support/SampleGauge.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>

inline QString plikW(const QString& folder, const char* plik) { return QDir(folder).filePath(QLatin1String(plik)); }

inline void zapiszW(const QString& folder, const char* plik, const QByteArray& bajty) {
    QDir().mkpath(folder);
    ASSERT_TRUE(writeFileBytes(plikW(folder, plik), bajty)) << plik;
}

// Each of the six files of the two folders: there in both with the same
// bytes, or in neither.
inline void folderyRowne(const QString& oczekiwany, const QString& jest) {
    for (const char* plik : serwer::kPlikiDanych) {
        SCOPED_TRACE(plik);
        const bool a = QFile::exists(plikW(oczekiwany, plik));
        ASSERT_EQ(QFile::exists(plikW(jest, plik)), a);
        if (a) {
            EXPECT_EQ(fileBytes(plikW(jest, plik)), fileBytes(plikW(oczekiwany, plik)));
        }
    }
}

// A check of the gauge with n deviations, each whole, some negative.
inline sprawdzenieRecord sprawdzenieTestowe(int czujnik, int numer, int punkty = 202) {
    sprawdzenieRecord s;
    s.czujnik = czujnik;
    s.nrDokumentu = QStringLiteral("KC/%1/2026").arg(numer, 6, 10, QLatin1Char('0'));
    s.data = QStringLiteral("%1.%2.2026")
                 .arg(1 + numer % 28, 2, 10, QLatin1Char('0'))
                 .arg(1 + numer % 12, 2, 10, QLatin1Char('0'));
    s.sprawdzajacy = numer % 3 == 0 ? QStringLiteral("Łukasz Żółć") : QStringLiteral("Anna Nowak");
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(numer) * 2654435761u;
    for (int i = 0; i < punkty; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        s.odchylki.push_back(static_cast<int>(x % 41) - 20);
    }
    s.parametry = {QStringLiteral("1,2"), QStringLiteral("0,3"), QStringLiteral("-"), QStringLiteral("0,5"),
                   QStringLiteral("1")};
    s.wyniki = {3, -12, 7, 5, 4, 2};
    return s;
}

// A folder with every kind of record: gauges with Polish letters and with
// fields beyond the record, checks of several gauges interleaved,
// certificate texts and data with line ends, ";" and backslashes, a budget
// of the lab's own with both components, certificate data of a line written
// before the model and one of the present form, a report header, and column
// lines of another program.
inline void pelnyFolder(const QString& folder) {
    std::vector<czujnikRecord> czujniki{gaugeWithDistinctFields(), plainGauge(QStringLiteral("ŁÓDŹ-7")),
                                        plainGauge(QStringLiteral("CZ-3"))};
    czujniki[1].producent = QStringLiteral("Zakład Mechaniki Precyzyjnej „Śruba”");
    czujniki[2].nadmiar = QStringLiteral("pole dodatkowe;drugie;");
    QByteArray rejestr = rejestr::formatujBazeCzujnikow(czujniki);
    // Another program's titles: never interpreted, given back as they were.
    rejestr.replace(rejestr.indexOf("Id;"), rejestr.indexOf("\r\n0;") - rejestr.indexOf("Id;"),
                    platform::toCp1250(QStringLiteral("Id;Numer;Wytwórca;Jedn.;Reszta...;")));
    zapiszW(folder, rejestr::kPlikCzujnikow, rejestr);

    QByteArray sprawdzenia = PustaBazaSprawdzen();
    int numer = 0;
    for (int czujnik : {0, 2, 1, 0, 2, 2, 0})
        sprawdzenia += "\r\n" + LiniaSprawdzenia(sprawdzenieTestowe(czujnik, ++numer, 22));
    zapiszW(folder, serwer::kPlikSprawdzen, sprawdzenia);

    reports::TekstySwiadectwa teksty = reports::przykladoweTekstySwiadectwa();
    teksty[0] = QStringLiteral("Czujnik zegarowy; typ \"A\"\\B");
    teksty[3] = QStringLiteral("Temperatura: {temperatura} °C\nWilgotność: {wilgotnosc} %\r\nKoniec");
    teksty[reports::kNiezgodnosc] = QStringLiteral("Nie spełnia: [niespełnione]; żółć.");
    zapiszW(folder, reports::kPlikSwiadectwa, reports::formatujTrescSwiadectwa(teksty));

    reports::BudzetNiepewnosci budzet;
    budzet.uWzorca = QStringLiteral("0,8");
    budzet.regula = QStringLiteral("0");
    budzet.uNacisku = QStringLiteral("0,02");
    budzet.kNacisku = QStringLiteral("2");
    budzet.uWskazan = QStringLiteral("0,5");
    budzet.kWskazan = QStringLiteral("1,65");
    zapiszW(folder, reports::kPlikBudzetu, reports::formatujBudzet(budzet));

    // The second line: Monte Carlo, the force's pair, 7 readings.
    QByteArray dane =
        certificateDataFile({certificateDataLine("nr", "KC/000001/2026", "02.02.2026;Anna Nowak"),
                             certificateDataLine("CZ-3", "KC/000002/2026", "03.03.2026;Anna Nowak") + "1;0,02;2;;;7;"});
    dane.replace("Regula;\r\n", QByteArray("Regula;Model;U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;"
                                           "Liczba_odczytow_rozrzutu;\r\n"));
    zapiszW(folder, reports::kPlikDanychSwiadectw, dane);
    zapiszW(folder, reports::kPlikNaglowka,
            *reports::formatujPlikNaglowka(QStringLiteral("Laboratorium Pomiarowe „Żuraw”, ul. Długa 5; tel. 12")));
}

// The full folder with its certificate files as a program before the model
// wrote them: a budget of six fields, certificate data of 15-field lines
// under their column line, and `teksty` texts (7 or 8).
inline void folderStarszychPostaci(const QString& folder, int teksty) {
    pelnyFolder(folder);
    reports::TekstySwiadectwa t;
    ASSERT_EQ(reports::parsujTrescSwiadectwa(fileBytes(plikW(folder, reports::kPlikSwiadectwa)), t),
              reports::OdczytSwiadectwa::Wczytano);
    zapiszW(folder, reports::kPlikSwiadectwa, reports::formatujTrescSwiadectwa(t, teksty));
    zapiszW(
        folder, reports::kPlikBudzetu,
        QByteArray("[Budzet niepewnosci]\r\n") + reports::kKolumnyBudzetuBezModelu + "\r\n0,8;2;0,2;0,5;1,0;0;\r\n");
    zapiszW(folder, reports::kPlikDanychSwiadectw,
            certificateDataFile({certificateDataLine("nr", "KC/000001/2026", "02.02.2026;Anna Nowak"),
                                 certificateDataLine("CZ-3", "KC/000002/2026", "03.03.2026;Anna Nowak")}));
}

// A folder of years of checks: `czujnikow` gauges and `liczba` checks of
// 202 deviations spread over them, as the benchmark of the check database has.
inline void duzyFolder(const QString& folder, int liczba, int czujnikow = 1000) {
    std::vector<czujnikRecord> czujniki;
    for (int i = 0; i < czujnikow; ++i)
        czujniki.push_back(plainGauge(QStringLiteral("CZ-%1").arg(i, 5, 10, QLatin1Char('0'))));
    zapiszW(folder, rejestr::kPlikCzujnikow, rejestr::formatujBazeCzujnikow(czujniki));
    QFile f(plikW(folder, serwer::kPlikSprawdzen));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray kawalek = PustaBazaSprawdzen();
    for (int i = 0; i < liczba; ++i) {
        kawalek += "\r\n" + LiniaSprawdzenia(sprawdzenieTestowe((i * 7919) % czujnikow, i));
        if (kawalek.size() > (1 << 20)) {
            ASSERT_EQ(f.write(kawalek), kawalek.size());
            kawalek.clear();
        }
    }
    ASSERT_EQ(f.write(kawalek), kawalek.size());
}
