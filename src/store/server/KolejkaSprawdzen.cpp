/*
 * Keeps checks that could not reach the server in a queue file in the data folder, and later sends
 * them on. The file starts with a header line; each later line holds the check's UUID, its gauge's
 * id and its register number, each followed by ';', then the check's record as LiniaSprawdzenia
 * writes it. liniaKolejki and czytajLinieKolejki turn one check into such a line and back, while
 * formatujKolejke and parsujKolejke do the same for the whole file. dopiszDoKolejki appends one
 * line, creating the file with its header when it is missing. wyslijKolejke stores each readable
 * line on the server and rewrites the file with only the lines left.
 */
#include "store/server/KolejkaSprawdzen.h"

#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Errors.h"
#include "platform/StoredText.h"
#include "platform/TextFiles.h"
#include "store/server/Connection.h"
#include "store/server/SprawdzeniaSql.h"

#include <QFile>
#include <QSqlQuery>

namespace serwer {

namespace {

// Used both for the path of the file and for naming it in every message.
QString nazwaPliku() { return QLatin1String(kPlikKolejki); }

// The first field of `linia` from `od`, and where the next one begins.
bool pole(QByteArrayView linia, qsizetype& od, QByteArrayView& pole) {
    // A field must be ended by ';', so the text after the third ';' is never taken as a field; the
    // caller slices it whole as the record. Example: "a;b;rest" from 0 gives "a" and moves `od` to
    // 2.
    const qsizetype srednik = linia.indexOf(';', od);
    if (srednik < 0) return false;
    pole = linia.sliced(od, srednik - od);
    od = srednik + 1;
    return true;
}

// The connection still answers: a check refused is then this check's
// failure, not the server's going away.
bool serwerOdpowiada(QSqlDatabase& db) {
    // Called only after a store was refused: a closed connection, or a SELECT 1 that fails or
    // returns no row, counts as the server having gone away.
    if (!db.isOpen()) return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

// "1 sprawdzenie", "3 sprawdzenia", "5 sprawdzeń".
QString sprawdzen(int n) {
    // Polish plural forms: exactly 1 takes the singular; a last digit of 2 to 4 takes
    // "sprawdzenia" unless the last two digits are 12 to 14. So 22 gives "sprawdzenia" and 112 and
    // 5 give "sprawdzeń".
    const int j = n % 10, d = n % 100;
    const char* forma = n == 1 ? "sprawdzenie" : (j >= 2 && j <= 4 && (d < 12 || d > 14)) ? "sprawdzenia" : "sprawdzeń";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(forma));
}

}  // namespace

// ---- bytes

bool liniaKolejki(const CzekajaceSprawdzenie& c, QByteArray& linia, QString& blad) {
    const sprawdzenieRecord& s = c.sprawdzenie;
    const std::pair<const char*, const QString*> teksty[] = {
        {"Nr ewidencyjny", &c.nrEwidencyjny}, {"Nr_dokumentu", &s.nrDokumentu}, {"Data", &s.data},
        {"Sprawdzający", &s.sprawdzajacy},    {"parametr 1", &s.parametry[0]},  {"parametr 2", &s.parametry[1]},
        {"parametr 3", &s.parametry[2]},      {"parametr 4", &s.parametry[3]},  {"parametr 5", &s.parametry[4]},
    };
    // The first text field holding a part the file cannot store stops the line and is named in the
    // error. Fields are checked in the order the table lists them.
    for (const auto& [nazwa, tekst] : teksty)
        if (const QString czesc = platform::unstorablePart(*tekst); !czesc.isEmpty()) {
            blad = QStringLiteral("Pole \"%1\" sprawdzenia zawiera %2, którego nie można zapisać w pliku %3.")
                       .arg(QString::fromUtf8(nazwa), czesc, nazwaPliku());
            return false;
        }
    if (c.uuid.isNull()) {
        blad = QStringLiteral("Sprawdzenie nie ma identyfikatora: nie można go zapisać w pliku %1.").arg(nazwaPliku());
        return false;
    }
    // LiniaSprawdzenia may throw platform::Exception; its message becomes the error instead of
    // escaping.
    QByteArray rekord;
    try {
        rekord = LiniaSprawdzenia(s);
    } catch (const platform::Exception& e) {
        blad = e.message();
        return false;
    }
    // The UUID is written without braces in Latin-1, the gauge id in decimal, and the register
    // number in CP1250, ahead of the record.
    linia = c.uuid.toString(QUuid::WithoutBraces).toLatin1() + ';' + QByteArray::number(c.idCzujnika) + ';' +
            platform::toCp1250(c.nrEwidencyjny) + ';' + rekord;
    return true;
}

// Reverses liniaKolejki. It returns nullopt with `powod` set when there are fewer than three
// fields, when the UUID is null or fails to parse, when the gauge id is not an integer, or when
// the record cannot be read. Thrown platform::Exception messages are turned into `powod`.
std::optional<CzekajaceSprawdzenie> czytajLinieKolejki(QByteArrayView linia, QString& powod) {
    CzekajaceSprawdzenie c;
    qsizetype od = 0;
    QByteArrayView uuid, id, nr;
    if (!pole(linia, od, uuid) || !pole(linia, od, id) || !pole(linia, od, nr)) {
        powod = QStringLiteral("za mało pól");
        return std::nullopt;
    }
    c.uuid = QUuid::fromString(QLatin1StringView(uuid));
    if (c.uuid.isNull()) {
        powod = QStringLiteral("brak identyfikatora sprawdzenia");
        return std::nullopt;
    }
    bool liczba = false;
    // The view is copied into a QByteArray so it can be parsed as a decimal number; an empty or
    // non-numeric field leaves `liczba` false.
    c.idCzujnika = QByteArray(id.data(), id.size()).toLongLong(&liczba);
    if (!liczba) {
        powod =
            QStringLiteral("\"%1\" nie jest identyfikatorem czujnika").arg(platform::fromCp1250(id.data(), id.size()));
        return std::nullopt;
    }
    c.nrEwidencyjny = platform::fromCp1250(nr.data(), nr.size());
    const QByteArrayView rekord = linia.sliced(od);
    try {
        const int czujnik = czujnikLinii(rekord);
        PozycjaSprawdzenia p;
        // The record's position fields are read first, and the key built from its document number,
        // date and checker is passed on to the reading of the whole check.
        if (!czytajPozycje(rekord, czujnik, p) ||
            !czytajSprawdzenie(rekord, czujnik, kluczSprawdzenia(p.nrDokumentu, p.data, p.sprawdzajacy),
                               c.sprawdzenie)) {
            powod = QStringLiteral("nieczytelny zapis sprawdzenia");
            return std::nullopt;
        }
    } catch (const platform::Exception& e) {
        powod = e.message();
        return std::nullopt;
    }
    // Only a record read back whole is sent: one with a field too many or
    // too few would reach the server as another check.
    try {
        if (LiniaSprawdzenia(c.sprawdzenie) != rekord) {
            powod = QStringLiteral("zapis sprawdzenia nie jest cały");
            return std::nullopt;
        }
    } catch (const platform::Exception& e) {
        powod = e.message();
        return std::nullopt;
    }
    return c;
}

// Every line, the header included, ends with kLineEnd; with no lines the file holds only the
// header.
QByteArray formatujKolejke(const std::vector<QByteArray>& linie) {
    QByteArray out = QByteArray(kNaglowekKolejki) + platform::kLineEnd;
    for (const QByteArray& l : linie) out += l + platform::kLineEnd;
    return out;
}

reports::OdczytPliku parsujKolejke(const QByteArray& plik, std::vector<PozycjaKolejki>& pozycje) {
    // Splits on LF and drops a trailing CR, so lines ending in LF or CRLF read the same. An empty
    // file still yields one empty line, which fails the header test.
    QList<QByteArray> wiersze = plik.split('\n');
    for (QByteArray& w : wiersze)
        if (w.endsWith('\r')) w.chop(1);
    if (wiersze.isEmpty() || wiersze[0] != kNaglowekKolejki) return reports::OdczytPliku::ZlyFormat;
    std::vector<PozycjaKolejki> wczytane;
    for (qsizetype n = 1; n < wiersze.size(); ++n) {
        // Empty lines are skipped, among them the one after the file's final line end.
        if (wiersze[n].isEmpty()) continue;
        PozycjaKolejki p;
        p.wiersz = static_cast<int>(n + 1);
        p.linia = wiersze[n];
        // An unreadable line is kept with no check and with its reason, so a later rewrite keeps
        // its bytes unchanged.
        p.sprawdzenie = czytajLinieKolejki(p.linia, p.powod);
        wczytane.push_back(std::move(p));
    }
    // `pozycje` is replaced only after the header has passed; a bad format leaves it untouched.
    pozycje = std::move(wczytane);
    return reports::OdczytPliku::Wczytano;
}

// ---- reading

reports::OdczytPliku czytajKolejke(const QString& sciezka, std::vector<PozycjaKolejki>& pozycje) {
    return reports::czytajCalyPlik(sciezka, [&](const QByteArray& bajty) { return parsujKolejke(bajty, pozycje); });
}

QString sciezkaKolejki() { return platform::dataPath(nazwaPliku()); }

QString opisNieczytelnej(const PozycjaKolejki& p) {
    return QStringLiteral("Wiersz %1 pliku %2 jest nieczytelny (%3): zostaje w pliku.")
        .arg(p.wiersz)
        .arg(nazwaPliku(), p.powod);
}

namespace {

// The queue as it is, for a change of it; false with the reason.
bool odczytDoZmiany(const QString& sciezka, std::vector<PozycjaKolejki>& pozycje, bool& jest, QString& blad) {
    // A missing file is no error: `jest` turns false and there is nothing to change. A file that
    // cannot be read, or has a bad format, refuses the change so the file stays as it is.
    jest = true;
    switch (czytajKolejke(sciezka, pozycje)) {
        case reports::OdczytPliku::Wczytano:
            return true;
        case reports::OdczytPliku::BrakPliku:
            jest = false;
            pozycje.clear();
            return true;
        case reports::OdczytPliku::Nieodczytany:
            blad = QStringLiteral("Nie można odczytać pliku %1: sprawdzenia czekające na serwer zostają w nim.")
                       .arg(nazwaPliku());
            return false;
        case reports::OdczytPliku::ZlyFormat:
            blad = QStringLiteral("Nieprawidlowy format pliku ") + nazwaPliku();
            return false;
    }
    // Reached only for a value outside the listed cases.
    return false;
}

}  // namespace

// ---- operations

bool dopiszDoKolejki(const CzekajaceSprawdzenie& c, QString& blad) {
    QByteArray linia;
    if (!liniaKolejki(c, linia, blad)) return false;
    const QString sciezka = sciezkaKolejki();
    // Never appended to a file of another kind, nor after a line left
    // without its end (it would join the check to it).
    QByteArray bajty;
    // The new line with its line end; the steps below may put a header or a line end before it.
    QByteArray dopisek = linia + platform::kLineEnd;
    bool nowy = false;
    switch (platform::readWholeFile(sciezka, bajty)) {
        case platform::WholeFile::Missing:
            nowy = true;
            // A new file gets the header first, so parsujKolejke will accept it.
            dopisek = QByteArray(kNaglowekKolejki) + platform::kLineEnd + dopisek;
            break;
        case platform::WholeFile::Unreadable:
            blad = QStringLiteral("Nie można odczytać pliku %1; sprawdzenie nie zostało w nim zapisane.")
                       .arg(nazwaPliku());
            return false;
        case platform::WholeFile::Read:
            break;
    }
    if (!nowy) {
        // An existing file must start with the header as a whole line; a file with no LF at all is
        // refused.
        const qsizetype koniec = bajty.indexOf('\n');
        if (koniec < 0 || bajty.left(koniec) != kNaglowekKolejki) {
            blad = QStringLiteral("Nieprawidlowy format pliku %1; sprawdzenie nie zostało w nim zapisane.")
                       .arg(nazwaPliku());
            return false;
        }
        // readWholeFile ends every line with LF: the file's own last byte tells.
        QFile plik(sciezka);
        // If the file cannot be opened, is empty, or already ends in LF, nothing is put before the
        // new line.
        if (plik.open(QIODevice::ReadOnly) && plik.size() > 0 && plik.seek(plik.size() - 1) &&
            plik.read(1) != QByteArray("\n"))
            dopisek = platform::kLineEnd + dopisek;
    }
    // Unconfirmed: the check is in the file, only its reaching the disk is
    // not sure; appending it again would do no harm (its UUID is stored
    // once) but is not needed.
    if (platform::appendWhole(sciezka, dopisek, true) == platform::Written::Failed) {
        blad = QStringLiteral("Nie można zapisać pliku %1; sprawdzenie nie zostało w nim zapisane.").arg(nazwaPliku());
        return false;
    }
    return true;
}

bool wyslijKolejke(QSqlDatabase& db, WynikWysylki& wynik, QString& blad) {
    // The result is reset, so each field reports only this sending.
    wynik = WynikWysylki();
    // A torn append waits for the next start to be taken back: a rewrite
    // now would be cut by it.
    if (platform::writesBlocked()) {
        blad = QStringLiteral(
                   "W folderze danych czeka niedokończony zapis: sprawdzenia z pliku %1 zostaną wysłane po "
                   "ponownym uruchomieniu programu.")
                   .arg(nazwaPliku());
        return false;
    }
    const QString sciezka = sciezkaKolejki();
    std::vector<PozycjaKolejki> pozycje;
    bool jest = false;
    if (!odczytDoZmiany(sciezka, pozycje, jest, blad)) return false;
    // With no queue file there is nothing to send, and that counts as success.
    if (!jest) return true;

    std::vector<QByteArray> zostaja;
    for (const PozycjaKolejki& p : pozycje) {
        // Once the connection is lost, no further line is tried; every remaining line stays in the
        // file in its order.
        if (wynik.polaczenieUtracone) {
            zostaja.push_back(p.linia);
            continue;
        }
        if (!p.sprawdzenie) {
            wynik.powody << opisNieczytelnej(p);
            zostaja.push_back(p.linia);
            continue;
        }
        const CzekajaceSprawdzenie& c = *p.sprawdzenie;
        qint64 idSprawdzenia = 0;
        QString powod;
        switch (zapiszSprawdzenie(db, c.idCzujnika, c.nrEwidencyjny, c.uuid, c.sprawdzenie, idSprawdzenia, powod)) {
            // A check the server already holds counts as stored, so its line leaves the file like
            // a new one.
            case ZapisSprawdzenia::Zapisane:
            case ZapisSprawdzenia::JuzZapisane:
                ++wynik.zapisane;
                continue;
            case ZapisSprawdzenia::CzujnikUsuniety:
                wynik.powody << QStringLiteral("Sprawdzenie %1 z %2 czujnika %3 zostaje w pliku %4: %5")
                                    .arg(c.sprawdzenie.nrDokumentu, c.sprawdzenie.data, c.nrEwidencyjny, nazwaPliku(),
                                         powod);
                break;
            case ZapisSprawdzenia::Blad:
                // A failure with the server still answering is this check's refusal, and the next
                // lines are still tried; otherwise sending stops.
                if (!serwerOdpowiada(db)) {
                    wynik.polaczenieUtracone = true;
                    wynik.powody << QStringLiteral("Połączenie z serwerem zostało przerwane (%1).").arg(powod);
                } else {
                    wynik.powody << QStringLiteral(
                                        "Sprawdzenie %1 z %2 czujnika %3 zostaje w pliku %4: serwer "
                                        "odmówił (%5).")
                                        .arg(c.sprawdzenie.nrDokumentu, c.sprawdzenie.data, c.nrEwidencyjny,
                                             nazwaPliku(), powod);
                }
                break;
        }
        // Every case that breaks out of the switch ends here, while stored checks `continue` past
        // it, so `zostaja` holds exactly the lines not stored.
        zostaja.push_back(p.linia);
    }
    wynik.zostaja = static_cast<int>(zostaja.size());
    if (wynik.polaczenieUtracone)
        wynik.powody
            << QStringLiteral("%1 czeka w pliku %2 na następną wysyłkę.").arg(sprawdzen(wynik.zostaja), nazwaPliku());
    // When nothing was stored the file is left untouched, even if some lines were unreadable or
    // refused.
    if (wynik.zapisane == 0) return true;
    // What reached the server leaves the file; should the rewrite fail, it
    // goes again with the next sending and is found stored.
    if (platform::writeFileAtomically(sciezka, formatujKolejke(zostaja)) == platform::Written::Failed) {
        blad = QStringLiteral(
                   "Nie można zapisać pliku %1: %2 zapisano na serwerze, ale zostają w pliku; przy następnej "
                   "wysyłce nie zostaną zapisane drugi raz.")
                   .arg(nazwaPliku(), sprawdzen(wynik.zapisane));
        return false;
    }
    return true;
}

}  // namespace serwer
