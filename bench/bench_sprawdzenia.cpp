// Times the check database operations at several sizes of database, up to
// years of checks (100 000 records of 202 deviations over 1 000 gauges,
// 75 MB) and beyond (1 000 000 records, 750 MB: reads only), each against
// the floor of the same work on the same file, written here without the
// program's code:
// - listing one gauge's checks and loading one check, as a click does, from
//   the index of where each gauge's checks lie, against reading the same
//   lines at the places this program wrote them (pread, fields split by
//   hand);
// - the same when the file has changed since the last read (the index is
//   made anew by a whole read), against a plain read loop with a 64 KB
//   buffer;
// - deleting a check against a copy of the check database written to disk
//   (fsync) and renamed into place;
// - deleting a gauge against the same for both files, the check database and
//   the gauge register.
// Operation and floor alternate in this one process (operation, floor,
// operation, floor...), so both see the same machine; the ratio reported is
// the median of the ratios of each pair, with their range, and the load
// average before and after. The peak resident memory each operation adds
// is recorded too.
//
// Usage: bench_sprawdzenia [records...]   (default: 1000 10000 100000;
// above 100 000 records the rewrites are left out)

#include "KomunikatyNaKonsole.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "records/IndeksSprawdzen.h"
#include "register/BazaCzujnikow.h"
#include "reports/DaneSwiadectwa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCzujniki = 1000;
constexpr int kPunkty = 202;

// ---- the floors: plain POSIX and stdio calls, nothing of the program's

std::string sciezka(const QString& s) { return QFile::encodeName(s).toStdString(); }

[[noreturn]] void zawiodlo(const char* co) {
    std::perror(co);
    std::exit(3);
}

// Reads the whole file in 64 KB pieces.
long long przeczytaj(const std::string& plik) {
    const int fd = ::open(plik.c_str(), O_RDONLY);
    if (fd < 0) zawiodlo("open");
    std::vector<char> bufor(1 << 16);
    long long suma = 0;
    ssize_t ile;
    while ((ile = ::read(fd, bufor.data(), bufor.size())) > 0) suma += static_cast<unsigned char>(bufor[ile - 1]);
    if (ile < 0) zawiodlo("read");
    ::close(fd);
    return suma;
}

// Where this program wrote each record of a gauge: its first byte and length.
struct Miejsce {
    long long poczatek;
    size_t dlugosc;
};

// Reads the lines at the given places, after a look at the file's status as
// any reader that keeps places must take, and splits off each line's
// document number, date and checker. With a key (those three joined by
// ";"), a line that has it is split whole and its numbers parsed: the last
// such line is the check loaded.
long long przeczytajMiejsca(const std::string& plik, const std::vector<Miejsce>& miejsca,
                            const std::string* klucz = nullptr) {
    const int fd = ::open(plik.c_str(), O_RDONLY);
    if (fd < 0) zawiodlo("open");
    struct stat st;
    if (::fstat(fd, &st) != 0) zawiodlo("fstat");
    std::vector<char> bufor;
    std::vector<std::string> pola;
    std::vector<long> liczby;
    long long suma = 0;
    for (const Miejsce& m : miejsca) {
        bufor.resize(m.dlugosc);
        if (::pread(fd, bufor.data(), m.dlugosc, m.poczatek) != static_cast<ssize_t>(m.dlugosc)) zawiodlo("pread");
        pola.clear();
        const char* p = bufor.data();
        const char* const koniec = p + bufor.size();
        const auto nastepne = [&] {
            const char* srednik = static_cast<const char*>(std::memchr(p, ';', size_t(koniec - p)));
            if (!srednik) srednik = koniec;
            pola.emplace_back(p, srednik);
            p = std::min(koniec, srednik + 1);
        };
        for (int k = 0; k < 4; ++k) nastepne();
        suma += static_cast<long long>(pola[1].size());
        if (!klucz || pola[1] + ';' + pola[2] + ';' + pola[3] != *klucz) continue;
        liczby.clear();
        while (p < koniec) {
            nastepne();
            liczby.push_back(std::strtol(pola.back().c_str(), nullptr, 10));
        }
        suma += static_cast<long long>(liczby.size());
    }
    ::close(fd);
    return suma;
}

// Copies the file to `do_` + ".nowy", forces it to disk and renames it to `do_`.
void skopiuj(const std::string& z, const std::string& do_) {
    const std::string nowy = do_ + ".nowy";
    std::FILE* we = std::fopen(z.c_str(), "rb");
    std::FILE* wy = std::fopen(nowy.c_str(), "wb");
    if (!we || !wy) zawiodlo("fopen");
    std::vector<char> bufor(1 << 16);
    size_t ile;
    while ((ile = std::fread(bufor.data(), 1, bufor.size(), we)) > 0)
        if (std::fwrite(bufor.data(), 1, ile, wy) != ile) zawiodlo("fwrite");
    if (std::ferror(we)) zawiodlo("fread");
    std::fclose(we);
    if (std::fflush(wy) != 0 || ::fsync(::fileno(wy)) != 0) zawiodlo("fsync");
    if (std::fclose(wy) != 0) zawiodlo("fclose");
    if (std::rename(nowy.c_str(), do_.c_str()) != 0) zawiodlo("rename");
}

// Forces the folder's entries to disk, as a rename that must survive a power loss needs.
void zsynchronizujKatalog(const std::string& katalog) {
    const int fd = ::open(katalog.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::fsync(fd) != 0) zawiodlo("fsync folder");
    ::close(fd);
}

// ---- measuring

long long kilobajty(const char* pole) {
    std::ifstream status("/proc/self/status");
    std::string linia;
    while (std::getline(status, linia))
        if (linia.rfind(pole, 0) == 0) return std::atoll(linia.c_str() + std::strlen(pole));
    return -1;
}

// Lets the next operation's peak be measured on its own (Linux: "5" resets VmHWM).
bool zerujSzczyt() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return bool(f);
}

std::string obciazenie() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

double sekundy(const std::function<void()>& co) {
    const auto t0 = std::chrono::steady_clock::now();
    co();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Wynik {
    double operacja = 0;  // median, ms
    double podloga = 0;   // median, ms
    double stosunek = 0;  // median of the pairs' ratios
    double najmniejszy = 0, najwiekszy = 0;
    long long szczytKb = 0;  // peak resident memory above the start
};

// `pary` pairs of operation then floor, after one untimed pair that warms the cache.
Wynik zmierz(int pary, const std::function<void()>& operacja, const std::function<void()>& podloga) {
    operacja();
    podloga();
    const bool zerowane = zerujSzczyt();
    const long long start = kilobajty("VmRSS:");
    std::vector<double> op, pod, st;
    for (int i = 0; i < pary; ++i) {
        op.push_back(sekundy(operacja));
        pod.push_back(sekundy(podloga));
        st.push_back(op.back() / pod.back());
    }
    Wynik w;
    w.szczytKb = zerowane ? kilobajty("VmHWM:") - start : -1;
    w.operacja = mediana(op) * 1e3;
    w.podloga = mediana(pod) * 1e3;
    w.stosunek = mediana(st);
    w.najmniejszy = *std::min_element(st.begin(), st.end());
    w.najwiekszy = *std::max_element(st.begin(), st.end());
    return w;
}

// ---- the database

// Writes the database record by record, as years of appends would leave it,
// and a register of its gauges. Returns how many checks each gauge has.
std::vector<int> generuj(int rekordy, std::vector<czujnikRecord>& rejestr, std::vector<std::vector<Miejsce>>& miejsca) {
    std::FILE* f = std::fopen(sciezka(SciezkaBazySprawdzen()).c_str(), "wb");
    if (!f) zawiodlo("fopen");
    const QByteArray pusta = PustaBazaSprawdzen();
    std::fwrite(pusta.constData(), 1, static_cast<size_t>(pusta.size()), f);
    std::mt19937 los(20240506);
    std::uniform_int_distribution<int> odchylka(-60, 60);
    std::uniform_int_distribution<int> czujnik(0, kCzujniki - 1);
    const QString sprawdzajacy[] = {QStringLiteral("Łukasz Żółć"), QStringLiteral("Anna Nowak"),
                                    QStringLiteral("Jan Zieliński")};
    std::vector<int> liczba(kCzujniki);
    miejsca.assign(kCzujniki, {});
    long long pozycja = pusta.size();
    sprawdzenieRecord s;
    s.odchylki.resize(kPunkty);
    s.parametry = {QStringLiteral("1,2"), QStringLiteral("0,1"), QStringLiteral("0,05"), QStringLiteral("-"),
                   QStringLiteral("-")};
    for (int i = 0; i < rekordy; ++i) {
        s.czujnik = czujnik(los);
        ++liczba[static_cast<size_t>(s.czujnik)];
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
        miejsca[static_cast<size_t>(s.czujnik)].push_back({pozycja + 2, static_cast<size_t>(linia.size())});
        pozycja += 2 + linia.size();
    }
    if (std::fclose(f) != 0) zawiodlo("fclose");
    // As a laboratory's file stands when a gauge is clicked: last changed
    // a while ago, not in this very second.
    const struct timeval dawno[2] = {{1577880000, 0}, {1577880000, 0}};
    if (::utimes(sciezka(SciezkaBazySprawdzen()).c_str(), dawno) != 0) zawiodlo("utimes");

    rejestr.clear();
    for (int i = 0; i < kCzujniki; ++i) {
        czujnikRecord c;
        c.nrEwidencyjny = QStringLiteral("CZ-%1").arg(i);
        c.producent = QStringLiteral("Mitutoyo");
        c.jednostka = QStringLiteral("mm");
        c.zakres = QStringLiteral("10");
        c.dzialka = QStringLiteral("0,01");
        c.zakresNaObrot = QStringLiteral("1");
        c.krok = QStringLiteral("0,1");
        c.krokObroty = QStringLiteral("0,1");
        for (QString czujnikRecord::*p :
             {&czujnikRecord::histereza, &czujnikRecord::bladPelnyZakres, &czujnikRecord::blad2Obr,
              &czujnikRecord::blad1Obr, &czujnikRecord::blad05Obr, &czujnikRecord::blad01Obr})
            c.*p = QStringLiteral("9");
        c.czekboksy = QStringLiteral("11111111111");
        rejestr.push_back(c);
    }
    QFile r(rejestr::sciezkaBazyCzujnikow());
    if (!r.open(QIODevice::WriteOnly) || r.write(rejestr::formatujBazeCzujnikow(rejestr)) < 0) zawiodlo("register");
    return liczba;
}

// Deletes a gauge as the "Usuń czujnik" command does: both files prepared
// whole, its certificate data looked for, then the files put in place together.
void usunCzujnik(std::vector<czujnikRecord>& rejestr, int wiersz) {
    platform::AtomicWriter sprawdzenia(SciezkaBazySprawdzen(), platform::AtomicWriter::Checksummed::Yes);
    if (!PrzygotujPrzepisanie(filtrUsunCzujnik(wiersz), sprawdzenia)) std::exit(4);
    const QString nrEwidencyjny = rejestr[static_cast<size_t>(wiersz)].nrEwidencyjny;
    rejestr.erase(rejestr.begin() + wiersz);
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(rejestr, nowyRejestr)) std::exit(4);
    // The certificate data are looked up as the command does: the number is
    // this gauge's alone, and the database has none (no danesw.tvr).
    if (std::none_of(rejestr.begin(), rejestr.end(),
                     [&](const czujnikRecord& c) { return c.nrEwidencyjny == nrEwidencyjny; })) {
        std::vector<reports::DaneSwiadectwa> dane;
        if (reports::czytajDaneSwiadectw(reports::sciezkaDanychSwiadectw(), dane) !=
            reports::OdczytDanychSwiadectw::BrakPliku)
            std::exit(4);
    }
    if (platform::replaceTogether({&sprawdzenia, &nowyRejestr}) != platform::Replacement::Done) std::exit(4);
}

void wypisz(const char* co, const Wynik& w, const char* podloga, const char* cel) {
    std::printf("| %-34s | %8.3f ms | %8.3f ms %-22s | %5.2fx (%.2f-%.2f) | %-6s | %+7lld kB |\n", co, w.operacja,
                w.podloga, podloga, w.stosunek, w.najmniejszy, w.najwiekszy, cel, w.szczytKb);
}

void zmierzRozmiar(int rekordy, const QString& katalog) {
    QDir().mkpath(katalog);
    platform::setDataFolder(katalog);
    std::vector<czujnikRecord> rejestr;
    std::vector<std::vector<Miejsce>> miejsca;
    std::vector<int> liczba = generuj(rekordy, rejestr, miejsca);
    const std::string baza = sciezka(SciezkaBazySprawdzen());
    const std::string czujniki = sciezka(rejestr::sciezkaBazyCzujnikow());
    const std::string kopiaBazy = sciezka(katalog + QStringLiteral("/kopia.tvr"));
    const std::string kopiaRejestru = sciezka(katalog + QStringLiteral("/kopia2.tvr"));
    // The gauge with the most checks: its list is the longest to build.
    const int czujnik = static_cast<int>(std::max_element(liczba.begin(), liczba.end()) - liczba.begin());
    std::printf("\n%d checks of %d deviations over %d gauges: %.1f MB, register %.0f kB; load %s\n", rekordy, kPunkty,
                kCzujniki, double(QFile(SciezkaBazySprawdzen()).size()) / 1e6,
                double(QFile(rejestr::sciezkaBazyCzujnikow()).size()) / 1e3, obciazenie().c_str());

    // Short operations are the noisiest: they get the most pairs.
    const int paryOdczytu = rekordy <= 1000 ? 401 : rekordy <= 10000 ? 151 : rekordy <= 100000 ? 31 : 11;
    const int paryIndeksu = 401;
    const int pary = rekordy <= 1000 ? 101 : rekordy <= 10000 ? 41 : 11;
    volatile long long zbior = 0;
    const auto czytaj = [&] { zbior = zbior + przeczytaj(baza); };
    const std::vector<Miejsce>& miejscaCzujnika = miejsca[static_cast<size_t>(czujnik)];

    std::vector<PozycjaSprawdzenia> pozycje;
    const auto listuj = [&] {
        if (!WczytajListeSprawdzen(czujnik, pozycje)) std::exit(4);
    };
    // The first listing since the file changed: a whole read, which makes the index.
    const Wynik listaCala = zmierz(
        paryOdczytu,
        [&] {
            indeksBazySprawdzen().uniewaznij();
            listuj();
        },
        czytaj);
    listuj();
    if (!indeksBazySprawdzen().wazny()) {
        std::fprintf(stderr, "the file was not indexed\n");
        std::exit(4);
    }
    const Wynik lista = zmierz(paryIndeksu, listuj, [&] { zbior = zbior + przeczytajMiejsca(baza, miejscaCzujnika); });
    const PozycjaSprawdzenia ostatnie = pozycje.back();
    size_t punkty = 0;
    const auto wczytaj = [&] {
        std::optional<sprawdzenieRecord> s;
        if (!WczytajSprawdzenie(czujnik, ostatnie.nrDokumentu, ostatnie.data, ostatnie.sprawdzajacy, s) || !s)
            std::exit(4);
        punkty = s->odchylki.size();
    };
    // Loading reads every check of the gauge: the last match wins.
    const std::string klucz =
        kluczSprawdzenia(ostatnie.nrDokumentu, ostatnie.data, ostatnie.sprawdzajacy).toStdString();
    const Wynik wczytanie =
        zmierz(paryIndeksu, wczytaj, [&] { zbior = zbior + przeczytajMiejsca(baza, miejscaCzujnika, &klucz); });
    const Wynik wczytanieCale = zmierz(
        paryOdczytu,
        [&] {
            indeksBazySprawdzen().uniewaznij();
            wczytaj();
        },
        czytaj);
    std::printf("gauge %d: %zu checks, the last one %zu points; index pairs %d, whole-read pairs %d\n", czujnik,
                pozycje.size(), punkty, paryIndeksu, paryOdczytu);
    std::printf("| %-34s | %11s | %-34s | %-19s | %-6s | %10s |\n", "Operation", "Time", "Floor", "Ratio (range)",
                "Goal", "Peak RSS");
    wypisz("list one gauge's checks", lista, "(pread of its lines)", "<=1.3x");
    wypisz("load one check", wczytanie, "(pread of its lines)", "<=1.3x");
    wypisz("list, file changed (whole read)", listaCala, "(read, 64 KB)", "<=1.3x");
    wypisz("load, file changed (whole read)", wczytanieCale, "(read, 64 KB)", "<=1.3x");
    if (rekordy > 100000) {
        std::printf("load after: %s\n", obciazenie().c_str());
        QDir(katalog).removeRecursively();
        return;
    }

    // Each deletion takes the first check of a gauge that still has one.
    size_t nastepny = 0;
    const Wynik usuniecieSprawdzenia = zmierz(
        pary,
        [&] {
            while (liczba[nastepny % liczba.size()] == 0) ++nastepny;
            const size_t g = nastepny++ % liczba.size();
            --liczba[g];
            if (!PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(static_cast<int>(g), 0))) std::exit(4);
        },
        [&] { skopiuj(baza, kopiaBazy); });

    // A gauge in the middle: the checks of every later gauge are renumbered.
    const Wynik usuniecieCzujnika = zmierz(
        pary, [&] { usunCzujnik(rejestr, static_cast<int>(rejestr.size() / 2)); },
        [&] {
            skopiuj(baza, kopiaBazy);
            skopiuj(czujniki, kopiaRejestru);
        });

    // The same floors with the folder synced after the renames, which a
    // replacement needs before it may say it is done.
    const std::string folder = sciezka(katalog);
    const Wynik sprawdzenieISynchronizacja = zmierz(
        pary,
        [&] {
            while (liczba[nastepny % liczba.size()] == 0) ++nastepny;
            const size_t g = nastepny++ % liczba.size();
            --liczba[g];
            if (!PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(static_cast<int>(g), 0))) std::exit(4);
        },
        [&] {
            skopiuj(baza, kopiaBazy);
            zsynchronizujKatalog(folder);
        });
    const Wynik czujnikISynchronizacja = zmierz(
        pary, [&] { usunCzujnik(rejestr, static_cast<int>(rejestr.size() / 2)); },
        [&] {
            skopiuj(baza, kopiaBazy);
            skopiuj(czujniki, kopiaRejestru);
            zsynchronizujKatalog(folder);
        });

    std::printf("rewrites: %d pairs\n", pary);
    wypisz("delete a check", usuniecieSprawdzenia, "(copy+fsync+rename)", "<=1.3x");
    wypisz("delete a gauge", usuniecieCzujnika, "(2 x copy+fsync+rename)", "<=1.4x");
    wypisz("delete a check", sprawdzenieISynchronizacja, "(the same + folder sync)", "-");
    wypisz("delete a gauge", czujnikISynchronizacja, "(the same + folder sync)", "-");
    std::printf("load after: %s\n", obciazenie().c_str());
    QDir(katalog).removeRecursively();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<int> rozmiary;
    for (int i = 1; i < argc; ++i) rozmiary.push_back(std::atoi(argv[i]));
    if (rozmiary.empty()) rozmiary = {1000, 10000, 100000};
    KomunikatyNaKonsole komunikaty;
    platform::setDialogHandler(&komunikaty);
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;
    std::printf("resident at start: %lld kB\n", kilobajty("VmRSS:"));
    for (const int rekordy : rozmiary) zmierzRozmiar(rekordy, katalog.filePath(QString::number(rekordy)));
    std::printf("\nresident at the end: %lld kB; peaks are above each operation's start\n", kilobajty("VmRSS:"));
    platform::setDialogHandler(nullptr);
    return 0;
}
