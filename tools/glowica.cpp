// The micrometer head simulator: a pseudo-terminal linked as COMn in the
// program's folder, sending one frame for every reading typed or read from a file.

#include "RamkaGlowicy.h"
#include "acquisition/PlikiGlowicy.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Printed to stdout for -h or --help, and to stderr with exit code 2 on a bad call.
const char kUzycie[] =
    "użycie: tarvena-glowica <folder programu> [numer portu, domyślnie 1] [plik z odczytami]\n"
    "\n"
    "Symulator cyfrowej głowicy mikrometrycznej. Tworzy pseudoterminal i w folderze\n"
    "programu dowiązanie COM<n> do niego, więc Tarvena z portem <n> w „Ustawieniach”\n"
    "czyta z niego jak z głowicy. Układ ramki (początek i długość odczytu, próg)\n"
    "bierze z offsety.tvr tego folderu, a bez tego pliku domyślny 4;1;5.\n"
    "\n"
    "Bez pliku: każdy wpisany wiersz to jeden odczyt w jednostce czujnika, z kropką\n"
    "(np. 0.02523 albo -0.015), i jedna wysłana ramka. Pusty wiersz jest pomijany;\n"
    "q, Ctrl+D albo Ctrl+C kończy.\n"
    "Z plikiem: po Enterze wysyła odczyty z kolejnych wierszy (puste i zaczęte od #\n"
    "pomija) co 1,5 s, żeby każdy trafił w inne cosekundowe zajrzenie programu do\n"
    "portu, a potem czeka na Enter przed wyjściem. Z zamkniętym wejściem\n"
    "(< /dev/null) zaczyna od razu i kończy po ostatnim odczycie.\n"
    "\n"
    "Przy wyjściu (także po Ctrl+C) dowiązanie jest usuwane, a zastąpione przez nie\n"
    "wcześniejsze dowiązanie COM<n> wraca na miejsce. Kod wyjścia 1: nie można było\n"
    "zacząć albo któregoś odczytu z pliku nie wysłano; 2: złe wywołanie.\n";

// What the exit has to undo, in plain arrays so that a signal handler can use them.
char sciezkaLacza[PATH_MAX];
// The pseudo-terminal path our link points at; cleanup removes the link only while it still points
// here.
char urzadzenie[PATH_MAX];
char poprzedniCel[PATH_MAX];  // the target of the link replaced; empty when none
// Set once cleanup has started, so the handler and the normal exit never undo the link twice.
volatile sig_atomic_t posprzatano = 0;

// Only async-signal-safe calls: it also runs from the handler.
void posprzataj() {
    // An empty link path means no link of ours exists, because dowiaz either was not reached or
    // gave up, so there is nothing to undo.
    if (posprzatano || sciezkaLacza[0] == '\0') return;
    posprzatano = 1;
    char cel[PATH_MAX];
    // readlink writes no terminating NUL, which is why the target is compared by its length n
    // against urzadzenie.
    const ssize_t n = ::readlink(sciezkaLacza, cel, sizeof cel);
    // A link pointed elsewhere meanwhile is someone else's now; it stays.
    if (n < 0 || size_t(n) != std::strlen(urzadzenie) || std::memcmp(cel, urzadzenie, size_t(n)) != 0) return;
    ::unlink(sciezkaLacza);
    // The earlier target is put back under the same name. Its failure is ignored, since nothing
    // more can be done from here.
    if (poprzedniCel[0] != '\0') (void)!::symlink(poprzedniCel, sciezkaLacza);
}

// Exits the way a shell reports signals, 128 plus the signal number, e.g. 130 for SIGINT. _exit
// skips the atexit handlers and the stdio flushing, which a handler must not run.
void naSygnal(int sygnal) {
    posprzataj();
    ::_exit(128 + sygnal);
}

// The three signals that end the run; they are blocked around making the link and around the final
// cleanup.
sigset_t sygnalyKonca() {
    sigset_t s;
    sigemptyset(&s);
    for (const int sygnal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&s, sygnal);
    return s;
}

// Flushed each time, so messages keep their place among prompts and sends when stdout is a pipe.
void powiedz(const QString& tekst) {
    std::fputs((tekst + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Stdout is flushed first, so an error shows after the messages that led to it.
void zglos(const QString& tekst) {
    std::fflush(stdout);
    std::fputs((tekst + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// Refuses a size of PATH_MAX or more, because the terminating NUL must fit too. Copying size + 1
// bytes takes the NUL that QByteArray keeps after its data.
bool skopiuj(char (&cel)[PATH_MAX], const QByteArray& tekst) {
    if (tekst.size() >= PATH_MAX) return false;
    std::memcpy(cel, tekst.constData(), size_t(tekst.size()) + 1);
    return true;
}

// For example, 1500 ms gives 1 s and 500000000 ns. A signal that interrupts the sleep resumes it
// with the time left, which nanosleep writes back into t.
void spij(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Bytes sent that nobody has taken from the port yet.
int nieodebrane(int slave) {
    // Counts the bytes in the slave side's input queue, i.e. what the reader has not taken yet; an
    // ioctl failure counts as nothing waiting.
    int n = 0;
    return ::ioctl(slave, FIONREAD, &n) == 0 ? n : 0;
}

// Every state other than a usable line is reported. A wrong header still yields its line, because
// the program reads such a file as well.
plikiGlowicy::UkladRamki wczytajUklad(const QDir& folder) {
    const QString sciezka = folder.absoluteFilePath(QString::fromLatin1(plikiGlowicy::kPlikOffsetow));
    const plikiGlowicy::LiniaDanych l = plikiGlowicy::czytajLinieDanych(sciezka, plikiGlowicy::kNaglowekOffsetow);
    using Stan = plikiGlowicy::LiniaDanych::Stan;
    if (l.stan == Stan::BrakPliku)
        powiedz(QStringLiteral("Nie można odczytać %1: układ domyślny.").arg(sciezka));
    else if (l.stan == Stan::ZlyNaglowek)
        powiedz(QStringLiteral("%1 ma inny nagłówek niż „%2”; program czyta go mimo to, symulator też.")
                    .arg(sciezka, QLatin1String(plikiGlowicy::kNaglowekOffsetow)));
    else if (l.stan == Stan::BrakDanych)
        powiedz(QStringLiteral("%1 nie ma wiersza danych: układ domyślny.").arg(sciezka));
    // Without a data line the default-constructed layout is used.
    const plikiGlowicy::UkladRamki u = l.jestLinia ? plikiGlowicy::ukladZLinii(l.linia) : plikiGlowicy::UkladRamki{};
    powiedz(QStringLiteral("Układ ramki: odczyt od znaku %1, długość %2, próg %3 (program czyta ramkę, gdy w porcie "
                           "czeka więcej bajtów niż próg).")
                .arg(u.start)
                .arg(u.dlugosc)
                .arg(u.prog));
    return u;
}

// The link COMn -> the pseudo-terminal; an earlier link is remembered to be put back.
bool dowiaz(const QString& lacze, const QByteArray& slave) {
    // The path in the file system's encoding, kept in the plain arrays that posprzataj reads.
    const QByteArray sciezka = QFile::encodeName(lacze);
    if (!skopiuj(sciezkaLacza, sciezka) || !skopiuj(urzadzenie, slave)) {
        zglos(QStringLiteral("Za długa ścieżka: %1").arg(lacze));
        return false;
    }
    struct stat st;
    // lstat rather than stat, so an existing COMn link is seen as a link even when its target is
    // gone.
    if (::lstat(sciezkaLacza, &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            zglos(QStringLiteral("%1 istnieje i nie jest dowiązaniem (to plik albo urządzenie); nie zastępuję go.")
                      .arg(lacze));
            // Clearing the path tells posprzataj that there is nothing of ours to remove.
            sciezkaLacza[0] = '\0';
            return false;
        }
        // One byte is kept for the NUL. A failed readlink leaves the target empty, so nothing is
        // restored later.
        const ssize_t n = ::readlink(sciezkaLacza, poprzedniCel, sizeof poprzedniCel - 1);
        poprzedniCel[n > 0 ? n : 0] = '\0';
        if (::unlink(sciezkaLacza) != 0) {
            zglos(QStringLiteral("Nie można usunąć dowiązania %1: %2")
                      .arg(lacze, QString::fromLocal8Bit(strerror(errno))));
            sciezkaLacza[0] = '\0';
            return false;
        }
    } else if (errno != ENOENT) {
        zglos(QStringLiteral("Nie można sprawdzić %1: %2").arg(lacze, QString::fromLocal8Bit(strerror(errno))));
        sciezkaLacza[0] = '\0';
        return false;
    }
    if (::symlink(urzadzenie, sciezkaLacza) != 0) {
        zglos(
            QStringLiteral("Nie można utworzyć dowiązania %1: %2").arg(lacze, QString::fromLocal8Bit(strerror(errno))));
        // Our link could not be made, so the earlier link, already removed, is put back at once.
        if (poprzedniCel[0] != '\0') (void)!::symlink(poprzedniCel, sciezkaLacza);
        sciezkaLacza[0] = '\0';
        return false;
    }
    return true;
}

// False, with the reason shown, when the reading gave no frame.
bool jestRamka(const symulatorGlowicy::Ramka& r) {
    if (!r.blad.isEmpty()) zglos(r.blad);
    return r.blad.isEmpty();
}

bool wyslij(int master, int slave, const symulatorGlowicy::Ramka& r) {
    // Counted before writing, so the warning concerns frames sent earlier, not this one.
    const int czekalo = nieodebrane(slave);
    ssize_t n;
    // The master is non-blocking, so a full queue gives -1 or a short count instead of waiting;
    // only an interrupted call is retried.
    do n = ::write(master, r.bajty.constData(), size_t(r.bajty.size()));
    while (n < 0 && errno == EINTR);
    if (n != r.bajty.size()) {
        zglos(QStringLiteral(
            "Nie można wysłać ramki: port jest zapchany nieodebranymi bajtami (czy Tarvena otworzyła ten "
            "port?)."));
        return false;
    }
    powiedz(QStringLiteral("wysłano ramkę (%1 B): %2").arg(r.bajty.size()).arg(symulatorGlowicy::pokazRamke(r.bajty)));
    if (czekalo > 0)
        powiedz(QStringLiteral("Uwaga: wcześniej wysłanych bajtów nikt jeszcze nie odebrał (%1 B); czy Tarvena ma "
                               "otwarty ten port?")
                    .arg(czekalo));
    return true;
}

// Closing the pseudo-terminal would take away a frame the program has not taken yet.
void dajCzasNaOdbior(int slave) {
    // Waits up to 20 × 100 ms = 2 s for the reader to empty the queue.
    for (int i = 0; i < 20 && nieodebrane(slave) > 0; ++i) spij(100);
    if (const int n = nieodebrane(slave))
        powiedz(QStringLiteral("Nieodebrane bajty (%1 B) przepadają; czy Tarvena miała otwarty ten port?").arg(n));
}

}  // namespace

int main(int argc, char** argv) {
    QStringList argumenty;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kUzycie, stdout);
            return 0;
        }
        argumenty << a;
    }
    bool dobryPort = true;
    // The port is the second argument. "0", "-3" or "abc" make a bad call with exit code 2, as do
    // a missing folder argument or more than three arguments.
    const int port = argumenty.size() > 1 ? argumenty[1].toInt(&dobryPort) : 1;
    if (argumenty.isEmpty() || argumenty.size() > 3 || !dobryPort || port < 1) {
        std::fputs(kUzycie, stderr);
        return 2;
    }
    const QDir folder(argumenty[0]);
    if (!QFileInfo(argumenty[0]).isDir()) {
        zglos(QStringLiteral("Nie ma folderu %1.").arg(argumenty[0]));
        return 1;
    }
    std::FILE* plik = nullptr;
    if (argumenty.size() > 2) {
        // Opened before the layout is read and the link is made, so a missing file ends the run
        // before anything changes in the folder.
        plik = std::fopen(QFile::encodeName(argumenty[2]).constData(), "rb");
        if (!plik) {
            zglos(QStringLiteral("Nie można otworzyć pliku %1.").arg(argumenty[2]));
            return 1;
        }
    }

    const plikiGlowicy::UkladRamki uklad = wczytajUklad(folder);
    // A layout that no frame can satisfy ends the run here, before the pseudo-terminal and the
    // link exist.
    const QString bladUkladu = symulatorGlowicy::bladUkladu(uklad);
    if (!bladUkladu.isEmpty()) {
        zglos(QStringLiteral("Z tym układem program nie odczyta żadnej ramki: ") + bladUkladu + QLatin1Char('.'));
        return 1;
    }

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // ptsname is called only when posix_openpt, grantpt and unlockpt all succeeded; otherwise
    // nazwa stays null and the open below is skipped.
    const char* nazwa = master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
    // Held open for the whole run: the raw settings stay, and frames wait in
    // the port until the program opens it.
    const int slave = nazwa ? ::open(nazwa, O_RDWR | O_NOCTTY) : -1;
    termios t;
    // strerror reads the errno left by whichever call in the chain failed.
    if (slave < 0 || ::tcgetattr(slave, &t) != 0) {
        zglos(QStringLiteral("Nie można utworzyć pseudoterminala: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        return 1;
    }
    // Raw, so that no CR becomes LF and nothing is echoed back.
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    // A port nobody reads fills up; a write then fails instead of hanging.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // ptsname returns static storage, so the name is copied before anything can overwrite it.
    const QByteArray slaveNazwa(nazwa);

    struct sigaction sa {};
    sa.sa_handler = naSygnal;
    sigemptyset(&sa.sa_mask);
    // The handlers are in place before the link exists, so an ending signal always cleans up.
    for (const int sygnal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sygnal, &sa, nullptr);
    const sigset_t koniec = sygnalyKonca();
    // A signal between removing an earlier link and making ours would lose it.
    ::sigprocmask(SIG_BLOCK, &koniec, nullptr);
    const QString lacze = folder.absoluteFilePath(QStringLiteral("COM%1").arg(port));
    const bool dowiazano = dowiaz(lacze, slaveNazwa);
    ::sigprocmask(SIG_UNBLOCK, &koniec, nullptr);
    // Signals were unblocked just before, so any that arrived during dowiaz have been delivered.
    // If dowiaz failed, the path is empty and posprzataj did nothing.
    if (!dowiazano) return 1;

    powiedz(QStringLiteral("Port %1: %2 -> %3").arg(port).arg(lacze, QString::fromLocal8Bit(slaveNazwa)));
    if (poprzedniCel[0] != '\0')
        powiedz(QStringLiteral("Zastąpione dowiązanie do %1 wróci przy wyjściu.")
                    .arg(QString::fromLocal8Bit(poprzedniCel)));
    powiedz(QStringLiteral("W Tarvenie ustaw port %1 w „Ustawieniach”; program otwiera port przy pierwszym "
                           "„Sprawdzeniu” i trzyma go do końca, więc po ponownym uruchomieniu symulatora uruchom "
                           "ponownie i Tarvenę.")
                .arg(port));

    // Becomes false once any reading from the file gave no frame or could not be sent; it turns
    // into exit code 1.
    bool wszystkie = true;
    std::string wiersz;
    if (plik) {
        // Frames sent before the program has opened the port would all come in its first look.
        powiedz(
            QStringLiteral("Gdy „Sprawdzenie” czeka na pierwszy punkt, naciśnij Enter: odczyty z %1 pójdą co 1,5 s. "
                           "Ctrl+C przerywa.")
                .arg(argumenty[2]));
        // With stdin closed this getline fails at once, so sending starts without waiting.
        std::getline(std::cin, wiersz);
        bool pierwszy = true;
        char bufor[4096];
        while (std::fgets(bufor, sizeof bufor, plik)) {
            const QString tekst = QString::fromLocal8Bit(bufor).trimmed();
            // Blank lines and lines starting with # are skipped without counting as failures.
            if (tekst.isEmpty() || tekst.startsWith(QLatin1Char('#'))) continue;
            const symulatorGlowicy::Ramka r = symulatorGlowicy::ramkaOdczytu(uklad, tekst);
            if (!jestRamka(r)) {
                wszystkie = false;
                continue;
            }
            // Longer than the program's one-second look at the port, so two frames never meet in one look.
            if (!pierwszy) spij(1500);
            pierwszy = false;
            // wyslij is evaluated first, so every frame is still tried after an earlier failure.
            wszystkie = wyslij(master, slave, r) && wszystkie;
        }
        std::fclose(plik);
        powiedz(QStringLiteral("Plik wysłany. Enter kończy i usuwa dowiązanie."));
        // On closed input this also returns at once, so the run ends right after the last reading.
        std::getline(std::cin, wiersz);
    } else {
        powiedz(
            QStringLiteral("Wpisz odczyt głowicy (np. 0.02523 albo -0.015) i Enter. q, Ctrl+D albo Ctrl+C kończy i "
                           "usuwa dowiązanie."));
        // The prompt is shown only on a terminal, so piped input gives output without prompts.
        const bool terminal = ::isatty(STDIN_FILENO);
        for (;;) {
            if (terminal) {
                std::fputs("odczyt> ", stdout);
                std::fflush(stdout);
            }
            // End of input, e.g. Ctrl+D, ends the loop the same way as q.
            if (!std::getline(std::cin, wiersz)) break;
            const QString tekst = QString::fromLocal8Bit(wiersz.c_str()).trimmed();
            if (tekst.isEmpty()) continue;
            if (tekst == QLatin1String("q")) break;
            const symulatorGlowicy::Ramka r = symulatorGlowicy::ramkaOdczytu(uklad, tekst);
            // Typed readings that fail are reported but do not change the exit code.
            if (jestRamka(r)) wyslij(master, slave, r);
        }
    }
    dajCzasNaOdbior(slave);

    ::sigprocmask(SIG_BLOCK, &koniec, nullptr);
    // Signals stay blocked during cleanup. A handler running in the middle of it would find
    // posprzatano set, skip the restore and exit, which would lose the earlier link.
    posprzataj();
    if (poprzedniCel[0] != '\0')
        powiedz(QStringLiteral("%1 znów wskazuje %2.").arg(lacze, QString::fromLocal8Bit(poprzedniCel)));
    else
        powiedz(QStringLiteral("Usunięto dowiązanie %1.").arg(lacze));
    ::close(slave);
    ::close(master);
    // Only file mode can give exit code 1 here; interactive runs end with 0.
    return wszystkie ? 0 : 1;
}
