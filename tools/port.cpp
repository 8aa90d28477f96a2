// Reads the head's port as the measurement dialog does, through CSerial, and
// prints what comes in: for trying a port and its head on Windows by hand.

#include "acquisition/Serial.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Printed to stderr on a bad call, which exits with code 2.
const char kUzycie[] =
    "użycie: tarvena-port [numer portu, domyślnie 1] [prędkość, domyślnie 9600] [sekundy, domyślnie bez końca]\n"
    "\n"
    "Otwiera port COM<n> tak jak okno pomiaru i co 100 ms wypisuje to, co z niego\n"
    "odczytał (CR, LF i inne bajty sterujące jako \\r, \\n, \\xNN). Mówi, gdy port\n"
    "zostanie utracony (głowica odłączona) i gdy zostanie odzyskany. Najpierw\n"
    "wypisuje porty, które okno „Ustawienia” proponuje. Kod wyjścia 1: portu nie\n"
    "można otworzyć; 2: złe wywołanie.\n";

void powiedz(const QString& tekst) {
    std::fputs((tekst + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Escapes like the simulator's frame display, but adds no surrounding quotes and leaves " as it
// is; e.g. "+0.5\r\n" prints as +0.5\r\n.
QString pokaz(const QByteArray& bajty) {
    QString out;
    for (const char c : bajty) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r')
            out += QLatin1String("\\r");
        else if (c == '\n')
            out += QLatin1String("\\n");
        else if (c == '\\')
            out += QLatin1String("\\\\");
        else if (b < 0x20 || b >= 0x7f)
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

// A whole number from 1 up, or 0 when the argument is not one.
int liczba(const char* tekst) {
    char* koniec = nullptr;
    const long n = std::strtol(tekst, &koniec, 10);
    return koniec != tekst && *koniec == '\0' && n > 0 && n < 1000000000 ? int(n) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Port, speed and seconds, in that order. A seconds value of 0 means running until killed, and
    // only the default can be 0, because liczba never returns 0 for an accepted argument.
    int wartosci[] = {1, 9600, 0};
    if (argc > 4) {
        std::fputs(kUzycie, stderr);
        return 2;
    }
    // Arguments fill wartosci from the front, so a speed can be given only after a port, and
    // seconds only after both.
    for (int i = 1; i < argc; ++i) {
        wartosci[i - 1] = liczba(argv[i]);
        if (wartosci[i - 1] == 0) {
            std::fputs(kUzycie, stderr);
            return 2;
        }
    }
    const int numer = wartosci[0];
    const int predkosc = wartosci[1];
    const int sekundy = wartosci[2];

    QStringList porty;
    // Each port shows its path, with its description in brackets when it has one.
    for (const UrzadzenieSzeregowe& u : urzadzeniaSzeregowe())
        porty << (u.opis.isEmpty() ? u.sciezka : QStringLiteral("%1 (%2)").arg(u.sciezka, u.opis));
    powiedz(QStringLiteral("Porty w systemie: %1.")
                .arg(porty.isEmpty() ? QStringLiteral("brak") : porty.join(QLatin1String(", "))));
    powiedz(QStringLiteral("Urządzenie portu %1 %2.")
                .arg(urzadzeniePortu(numer),
                     jestUrzadzeniePortu(numer) ? QStringLiteral("jest") : QStringLiteral("nie jest obecne")));

    CSerial port;
    if (!port.Open(numer, predkosc)) {
        powiedz(
            QStringLiteral("Nie można otworzyć portu %1 z prędkością %2.").arg(urzadzeniePortu(numer)).arg(predkosc));
        return 1;
    }
    powiedz(QStringLiteral("Port %1 otwarty, %2 b/s.").arg(urzadzeniePortu(numer)).arg(predkosc));
    // Unused when sekundy is 0, because the loop condition checks that first.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(sekundy);
    while (sekundy == 0 || std::chrono::steady_clock::now() < koniec) {
        // The port is read only when bytes are waiting, so a pass in which nothing arrived prints
        // nothing.
        const int czeka = port.BytesWaiting();
        if (czeka > 0) {
            char bufor[256];
            const int n = port.Read(bufor, int(sizeof bufor));
            powiedz(QStringLiteral("czekało %1, odczytano %2: %3").arg(czeka).arg(n).arg(pokaz(QByteArray(bufor, n))));
        }
        // A loss is reported whenever wezZgloszenieUtraty returns true. While utracony holds, each
        // pass tries Wznow, and only a successful attempt is reported.
        if (port.wezZgloszenieUtraty()) powiedz(QStringLiteral("Port utracony: urządzenie zniknęło."));
        if (port.utracony() && port.Wznow()) powiedz(QStringLiteral("Port odzyskany."));
        // A 100 ms poll, the interval the usage text promises.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    port.Close();
    return 0;
}
