// Times the check database operations on a database of years of checks
// (100 000 records of 202 deviations over 1 000 gauges, about 70 MB), each
// against a plain sequential read and a plain copy of the same file by this
// process, and records the peak memory of every phase.
//
// Usage: bench_sprawdzenia [records]

#include "KomunikatyNaKonsole.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCzujniki = 1000;
constexpr int kPunkty = 202;
constexpr int kPowtorzenia = 5;

long long kilobajty(const char* pole) {
    std::ifstream status("/proc/self/status");
    std::string linia;
    while (std::getline(status, linia))
        if (linia.rfind(pole, 0) == 0) return std::atoll(linia.c_str() + std::strlen(pole));
    return -1;
}

// Lets the next phase's peak be measured on its own (Linux: "5" resets VmHWM).
bool zerujSzczyt() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return bool(f);
}

struct Pomiar {
    double sekundy = 0;        // the fastest of the repetitions
    long long przyrostKb = 0;  // peak resident memory above the start of the phase
};

// `przygotuj` runs untimed before every repetition.
Pomiar zmierz(int powtorzenia, const std::function<void()>& faza, const std::function<void()>& przygotuj = {}) {
    Pomiar p;
    p.sekundy = 1e300;
    const bool zerowane = zerujSzczyt();
    const long long start = kilobajty("VmRSS:");
    for (int i = 0; i < powtorzenia; ++i) {
        if (przygotuj) przygotuj();
        const auto t0 = std::chrono::steady_clock::now();
        faza();
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - t0;
        p.sekundy = std::min(p.sekundy, t.count());
    }
    p.przyrostKb = zerowane ? kilobajty("VmHWM:") - start : -1;
    return p;
}

long long czytajZwyczajnie(const QString& sciezka) {
    std::FILE* f = std::fopen(QFile::encodeName(sciezka).constData(), "rb");
    if (!f) std::exit(3);
    std::vector<char> bufor(1 << 16);
    long long suma = 0;
    size_t ile = 0;
    while ((ile = std::fread(bufor.data(), 1, bufor.size(), f)) > 0) suma += static_cast<unsigned char>(bufor[ile - 1]);
    std::fclose(f);
    return suma;
}

void kopiujZwyczajnie(const QString& z, const QString& do_) {
    std::FILE* we = std::fopen(QFile::encodeName(z).constData(), "rb");
    std::FILE* wy = std::fopen(QFile::encodeName(do_).constData(), "wb");
    if (!we || !wy) std::exit(3);
    std::vector<char> bufor(1 << 16);
    size_t ile = 0;
    while ((ile = std::fread(bufor.data(), 1, bufor.size(), we)) > 0) std::fwrite(bufor.data(), 1, ile, wy);
    std::fclose(we);
    std::fclose(wy);
}

// Writes the database record by record, as years of appends would leave it.
// Returns the gauge of the newest check.
int generuj(const QString& sciezka, int rekordy) {
    std::FILE* f = std::fopen(QFile::encodeName(sciezka).constData(), "wb");
    if (!f) std::exit(3);
    const QByteArray pusta = PustaBazaSprawdzen();
    std::fwrite(pusta.constData(), 1, static_cast<size_t>(pusta.size()), f);
    std::mt19937 los(20240506);
    std::uniform_int_distribution<int> odchylka(-60, 60);
    std::uniform_int_distribution<int> czujnik(0, kCzujniki - 1);
    const QString sprawdzajacy[] = {QStringLiteral("Łukasz Żółć"), QStringLiteral("Anna Nowak"),
                                    QStringLiteral("Jan Zieliński")};
    sprawdzenieRecord s;
    s.odchylki.resize(kPunkty);
    s.parametry = {QStringLiteral("1,2"), QStringLiteral("0,1"), QStringLiteral("0,05"), QStringLiteral("-"),
                   QStringLiteral("-")};
    for (int i = 0; i < rekordy; ++i) {
        s.czujnik = czujnik(los);
        s.nrDokumentu = QStringLiteral("DK/%1/%2").arg(i).arg(2015 + i / 10000);
        s.data = QStringLiteral("%1.%2.%3")
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(2015 + i / 10000);
        s.sprawdzajacy = sprawdzajacy[i % 3];
        for (double& v : s.odchylki) v = odchylka(los);
        s.wyniki = {4, 18, 15, 12, 9, 3};
        const QByteArray linia = LiniaSprawdzenia(s);
        std::fwrite(platform::kLineEnd, 1, 2, f);
        std::fwrite(linia.constData(), 1, static_cast<size_t>(linia.size()), f);
    }
    std::fclose(f);
    return s.czujnik;
}

void wypisz(const char* co, const Pomiar& p, const Pomiar& odczyt, const Pomiar& kopia, bool przepisanie) {
    std::printf("%-32s %8.1f ms  %5.2fx read", co, p.sekundy * 1e3, p.sekundy / odczyt.sekundy);
    if (przepisanie)
        std::printf("  %5.2fx copy", p.sekundy / kopia.sekundy);
    else
        std::printf("             ");
    std::printf("  peak +%lld kB\n", p.przyrostKb);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rekordy = argc > 1 ? std::atoi(argv[1]) : 100000;
    KomunikatyNaKonsole komunikaty;
    platform::setDialogHandler(&komunikaty);
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;
    platform::setDataFolder(katalog.path());
    const QString baza = platform::dataPath(QStringLiteral("sprawdze.tvr"));
    const QString kopia = platform::dataPath(QStringLiteral("kopia.tvr"));

    const int czujnik = generuj(baza, rekordy);
    std::printf("database: %d records of %d deviations over %d gauges, %.1f MB\n", rekordy, kPunkty, kCzujniki,
                double(QFile(baza).size()) / 1e6);

    const long long rezydentna = kilobajty("VmRSS:");
    volatile long long zbior = czytajZwyczajnie(baza);  // warms the cache for everyone alike
    const Pomiar odczyt = zmierz(kPowtorzenia, [&] { zbior = zbior + czytajZwyczajnie(baza); });
    // A copy into a new file, as a file manager makes it.
    const Pomiar kopiowanie = zmierz(
        kPowtorzenia, [&] { kopiujZwyczajnie(baza, kopia); }, [&] { QFile::remove(kopia); });
    QFile::remove(kopia);

    std::vector<PozycjaSprawdzenia> pozycje;
    const Pomiar lista = zmierz(kPowtorzenia, [&] {
        if (!WczytajListeSprawdzen(czujnik, pozycje)) std::exit(4);
    });
    const size_t naLiscie = pozycje.size();
    const PozycjaSprawdzenia ostatnie = pozycje.back();
    size_t punkty = 0;
    const Pomiar wczytanie = zmierz(kPowtorzenia, [&] {
        std::optional<sprawdzenieRecord> s;
        if (!WczytajSprawdzenie(czujnik, ostatnie.nrDokumentu, ostatnie.data, ostatnie.sprawdzajacy, s) || !s)
            std::exit(4);
        punkty = s->odchylki.size();
    });
    const Pomiar usuniecieSprawdzenia = zmierz(3, [&] {
        if (!PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(czujnik, 0))) std::exit(4);
    });
    int usuwany = czujnik;
    const Pomiar usuniecieCzujnika = zmierz(3, [&] {
        if (!PrzepiszBazeSprawdzen(filtrUsunCzujnik(usuwany--))) std::exit(4);
    });

    std::printf("gauge %d: %zu checks, last one %zu points\n", czujnik, naLiscie, punkty);
    std::printf("%-32s %8.1f ms                       peak +%lld kB\n", "plain sequential read", odczyt.sekundy * 1e3,
                odczyt.przyrostKb);
    std::printf("%-32s %8.1f ms                       peak +%lld kB\n", "plain copy", kopiowanie.sekundy * 1e3,
                kopiowanie.przyrostKb);
    wypisz("list one gauge's checks", lista, odczyt, kopiowanie, false);
    wypisz("load its last check", wczytanie, odczyt, kopiowanie, false);
    wypisz("delete one check", usuniecieSprawdzenia, odczyt, kopiowanie, true);
    wypisz("delete one gauge", usuniecieCzujnika, odczyt, kopiowanie, true);
    std::printf("resident before the phases: %lld kB; peaks are above each phase's start\n", rezydentna);
    std::printf("goals: list and load within 2x read, each rewrite within 3x copy\n");
    platform::setDialogHandler(nullptr);
    return 0;
}
