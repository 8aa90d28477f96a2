/*
 * Decides at start where this bench's data live, from serwer.tvr in the data folder. When the file
 * is absent, zacznijWybierac puts the data folder's store in place and returns no opening.
 * Otherwise parsujPlikSerwera turns the file into settings, and the opener set through
 * ustawOtwarcieSerwera starts connecting. dokonczWybor later finishes that opening and installs
 * the server's store. No failure calls ustaw, so the store in use stays as it was.
 */
#include "store/PlikSerwera.h"

#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"

namespace magazyn {

namespace {

// Empty until ustawOtwarcieSerwera sets it; zacznijWybierac reports an empty one as a program that
// cannot connect to the server.
OtwarcieSerwera& otwarcie() {
    static OtwarcieSerwera otworz;
    return otworz;
}

}  // namespace

bool parsujPlikSerwera(const QByteArray& plik, UstawieniaSerwera& ustawienia, QString& blad) {
    if (plik.trimmed().isEmpty()) {
        blad = QStringLiteral("Plik %1 jest pusty.").arg(QLatin1String(kPlikSerwera));
        return false;
    }
    // Split on LF only; a CR left by CR LF endings is chopped line by line, and the empty line
    // after a final newline is skipped below.
    QList<QByteArray> linie = plik.split('\n');
    UstawieniaSerwera u;
    bool naglowek = false;
    for (qsizetype n = 0; n < linie.size(); ++n) {
        QByteArray bajty = linie[n];
        if (bajty.endsWith('\r')) bajty.chop(1);
        const QString linia = platform::fromCp1250(bajty).trimmed();
        const QString ktora = QStringLiteral("wiersz %1").arg(n + 1);
        // The very first line, trimmed, must be the header, so even a blank line before it rejects
        // the file.
        if (!naglowek) {
            if (linia != QLatin1String(kNaglowekSerwera)) {
                blad = QStringLiteral("Nieprawidlowy format pliku %1: pierwszy wiersz nie jest %2.")
                           .arg(QLatin1String(kPlikSerwera), QLatin1String(kNaglowekSerwera));
                return false;
            }
            naglowek = true;
            continue;
        }
        // Blank lines and # notes are skipped but still counted in the line number reported.
        if (linia.isEmpty() || linia.startsWith(u'#')) continue;
        const qsizetype rowna = linia.indexOf(u'=');
        // -1 means no '=' and 0 an empty key; both reject the file, for example "=lab".
        if (rowna <= 0) {
            blad = QStringLiteral("Nieprawidlowy format pliku %1 (%2): oczekiwano \"klucz=wartość\".")
                       .arg(QLatin1String(kPlikSerwera), ktora);
            return false;
        }
        const QString klucz = linia.left(rowna).trimmed();
        const QString wartosc = linia.mid(rowna + 1).trimmed();
        // Rejects the file whatever the value, even an empty one.
        if (klucz == QLatin1String("password")) {
            blad = QStringLiteral(
                       "Plik %1 (%2) podaje hasło. Hasła nie zapisuje się w pliku: usuń ten wiersz; "
                       "program zapyta o hasło przy starcie albo weźmie je z pliku .pgpass.")
                       .arg(QLatin1String(kPlikSerwera), ktora);
            return false;
        }
        if (klucz == QLatin1String("host")) {
            u.host = wartosc;
        } else if (klucz == QLatin1String("port")) {
            bool liczba = false;
            u.port = wartosc.toInt(&liczba);
            // For example "5432x", "0" and "70000" all fail; without a port line u.port stays -1.
            if (!liczba || u.port <= 0 || u.port > 65535) {
                blad = QStringLiteral("Nieprawidlowy format pliku %1 (%2): port \"%3\" nie jest numerem portu.")
                           .arg(QLatin1String(kPlikSerwera), ktora, wartosc);
                return false;
            }
        } else if (klucz == QLatin1String("dbname")) {
            u.baza = wartosc;
        } else if (klucz == QLatin1String("user")) {
            u.uzytkownik = wartosc;
        } else {
            // Any other key is kept as klucz=wartość, with the spaces around '=' dropped. A
            // repeated key appears twice, whereas a repeated host or port keeps the last value.
            u.opcje << klucz + u'=' + wartosc;
        }
    }
    // Assigned only on success, so a failure leaves the caller's settings untouched.
    ustawienia = u;
    return true;
}

void ustawOtwarcieSerwera(OtwarcieSerwera otworz) { otwarcie() = std::move(otworz); }

bool zacznijWybierac(std::unique_ptr<Otwieranie>& otwieranie) {
    // Cleared first, so every false return leaves no opening behind.
    otwieranie.reset();
    QByteArray bajty;
    switch (platform::readWholeFile(platform::dataPath(QLatin1String(kPlikSerwera)), bajty)) {
        case platform::WholeFile::Missing:
            // No file means the data folder's store and a null opening, which dokonczWybor accepts
            // as done.
            ustaw(nullptr);
            return true;
        case platform::WholeFile::Unreadable:
            platform::ShowWarning(QStringLiteral("Nie można otworzyć pliku %1, który wskazuje serwer laboratorium. "
                                                 "Program kończy pracę, nie zmieniając żadnych danych.")
                                      .arg(QLatin1String(kPlikSerwera)));
            return false;
        case platform::WholeFile::Read:
            break;
    }
    UstawieniaSerwera ustawienia;
    QString blad;
    if (!parsujPlikSerwera(bajty, ustawienia, blad)) {
        platform::ShowWarning(blad + QStringLiteral(" Program kończy pracę, nie zmieniając żadnych danych."));
        return false;
    }
    if (!otwarcie()) {
        platform::ShowWarning(QStringLiteral("Plik %1 wskazuje serwer laboratorium, a ta wersja programu nie umie "
                                             "się z nim łączyć. Program kończy pracę, nie zmieniając żadnych danych.")
                                  .arg(QLatin1String(kPlikSerwera)));
        return false;
    }
    // A null opening from the opener fails the start.
    otwieranie = otwarcie()(ustawienia);
    return otwieranie != nullptr;
}

bool dokonczWybor(std::unique_ptr<Otwieranie> otwieranie) {
    // A folder of its own: in place already.
    if (!otwieranie) return true;
    std::unique_ptr<Magazyn> serwer = otwieranie->dokoncz();
    // A failed dokoncz leaves the store in use as it was.
    if (!serwer) return false;
    ustaw(std::move(serwer));
    return true;
}

bool wybierzMagazyn() {
    std::unique_ptr<Otwieranie> otwieranie;
    return zacznijWybierac(otwieranie) && dokonczWybor(std::move(otwieranie));
}

}  // namespace magazyn
