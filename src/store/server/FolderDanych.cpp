/*
 * Carries a data folder to and from the server only when its files would come back byte for byte.
 * BlokadaFolderu takes the folder's lock file. OdczytFolderu::czytaj reads each file, parses it
 * with the program's reader and compares its bytes with what the program's formatter writes again,
 * with the file's own column line put back; the checks file is only checked up to its column line
 * there and is then walked record by record by nastepneSprawdzenie, which must come after czytaj.
 * ZapisFolderu::zacznij refuses texts a file cannot hold and opens one writer per file,
 * dopiszSprawdzenie appends checks through a buffer, and zakoncz replaces the files together, then
 * deletes the data files it did not write.
 */
#include "store/server/FolderDanych.h"

#include "app/Start.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/StoredText.h"
#include "platform/TextFiles.h"
#include "platform/WriteNotes.h"
#include "reports/NaglowekRaportu.h"
#include "store/server/SprawdzeniaSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cstring>

namespace serwer {

// The six data files a folder may hold; zakoncz deletes any of them present in the folder but not
// written.
const char* const kPlikiDanych[6] = {rejestr::kPlikCzujnikow,       kPlikSprawdzen,
                                     reports::kPlikSwiadectwa,      reports::kPlikBudzetu,
                                     reports::kPlikDanychSwiadectw, reports::kPlikNaglowka};

namespace {

QString nazwa(const char* plik) { return QString::fromLatin1(plik); }

// How the program rewrites each file, for a file it would write otherwise.
QString jakZapisac(const char* plik) {
    const QString p = nazwa(plik);
    if (p == QLatin1String(rejestr::kPlikCzujnikow)) return QStringLiteral("zapisz dowolny czujnik w oknie czujnika");
    if (p == QLatin1String(kPlikSprawdzen))
        return QStringLiteral("usuń sprawdzenie, które program zapisałby inaczej, i zapisz je na nowo z tabeli");
    if (p == QLatin1String(reports::kPlikSwiadectwa)) return QStringLiteral("zapisz teksty w oknie tekstów świadectwa");
    if (p == QLatin1String(reports::kPlikBudzetu)) return QStringLiteral("zapisz budżet w oknie budżetu niepewności");
    if (p == QLatin1String(reports::kPlikDanychSwiadectw))
        return QStringLiteral("zapisz dane świadectwa dowolnego sprawdzenia");
    return QStringLiteral("utwórz plik na nowo narzędziem tarvena-naglowek");
}

// A line of a file as a message shows it: its text, cut when long.
QString pokaz(QByteArrayView linia) {
    QString tekst = platform::fromCp1250(linia.data(), linia.size());
    if (tekst.size() > 70) tekst = tekst.left(70) + QStringLiteral("…");
    return QStringLiteral("„%1”").arg(tekst);
}

// The line of `bajty` that holds the byte at `gdzie`, without its line end.
QByteArrayView liniaZ(QByteArrayView bajty, qsizetype gdzie) {
    qsizetype poczatek = gdzie;
    while (poczatek > 0 && bajty[poczatek - 1] != '\n') --poczatek;
    qsizetype koniec = gdzie;
    while (koniec < bajty.size() && bajty[koniec] != '\n') ++koniec;
    if (koniec > poczatek && bajty[koniec - 1] == '\r') --koniec;
    return bajty.sliced(poczatek, koniec - poczatek);
}

// The first line of `bajty` from `od` that holds anything, without its line end.
QByteArrayView nastepnaLinia(QByteArrayView bajty, qsizetype od) {
    while (od < bajty.size() && (bajty[od] == '\r' || bajty[od] == '\n')) ++od;
    return od < bajty.size() ? liniaZ(bajty, od) : QByteArrayView();
}

// The message for a file that parts from what the program writes: up to
// `powinno[i]` the file (from `pozycja`) and the program agree.
QString opisRoznicy(const char* plik, const QByteArray& jest, qsizetype pozycja, const QByteArray& powinno,
                    qsizetype i) {
    const qsizetype gdzie = pozycja + i;
    const qsizetype wiersz = std::count(jest.constBegin(), jest.constBegin() + gdzie, '\n') + 1;
    QString roznica;
    // The file ran out before the program's bytes did.
    if (gdzie >= jest.size()) {
        roznica = QStringLiteral("plik kończy się w wierszu %1, a program zapisałby jeszcze %2")
                      .arg(wiersz)
                      .arg(pokaz(nastepnaLinia(powinno, i)));
    } else if (i >= powinno.size() && QByteArrayView(jest).sliced(gdzie).trimmed().isEmpty()) {
        roznica = QStringLiteral("po wierszu %1 plik ma jeszcze koniec wiersza, którego program tam nie zapisuje")
                      .arg(wiersz);
    } else if (i >= powinno.size()) {
        roznica = QStringLiteral("od wiersza %1 plik ma jeszcze %2, czego program by nie zapisał")
                      .arg(wiersz)
                      .arg(pokaz(nastepnaLinia(jest, gdzie)));
    } else {
        // The program's line: the same start as the file's, then its own bytes.
        qsizetype poczatek = gdzie;
        while (poczatek > 0 && jest[poczatek - 1] != '\n') --poczatek;
        QByteArray wlasny = jest.mid(poczatek, gdzie - poczatek);
        for (qsizetype k = i; k < powinno.size() && powinno[k] != '\n'; ++k) wlasny += powinno[k];
        if (wlasny.endsWith('\r')) wlasny.chop(1);
        const QByteArrayView tenWiersz = liniaZ(jest, gdzie);
        // When the lines match once the ends are dropped, only the line end differs: file "ab\ncd"
        // against "ab\r\n…" differs at byte 2, wlasny becomes "ab" and equals the file's line.
        if (tenWiersz == QByteArrayView(wlasny))
            roznica = QStringLiteral("wiersz %1 kończy się inaczej, niż program kończy wiersze (CR LF)").arg(wiersz);
        else
            roznica = QStringLiteral("wiersz %1 to %2, a program zapisałby %3")
                          .arg(wiersz)
                          .arg(pokaz(tenWiersz), pokaz(wlasny));
    }
    return QStringLiteral(
               "Pliku %1 nie można przenieść, bo nie zostałby odtworzony bajt w bajt: %2. Otwórz folder w "
               "programie Tarvena i zapisz ten plik na nowo (%3), a potem powtórz polecenie.")
        .arg(nazwa(plik), roznica, jakZapisac(plik));
}

// The file holds, from `pozycja` on, what the program writes there
// (`powinno`); otherwise `blad` names the first line where they part.
bool poczatekZgodny(const char* plik, const QByteArray& jest, qsizetype pozycja, const QByteArray& powinno,
                    QString& blad) {
    // dostepne is the shorter of the file's remainder and the expected bytes; a file shorter than
    // expected never takes the memcmp path, and the scan then stops at its end so opisRoznicy
    // reports the early end.
    const qsizetype dostepne = std::min(jest.size() - pozycja, powinno.size());
    const char* a = jest.constData() + pozycja;
    const char* b = powinno.constData();
    if (dostepne == powinno.size() && std::memcmp(a, b, dostepne) == 0) return true;
    qsizetype i = 0;
    while (i < dostepne && a[i] == b[i]) ++i;
    blad = opisRoznicy(plik, jest, pozycja, powinno, i);
    return false;
}

// The whole file is what the program writes.
bool calyZgodny(const char* plik, const QByteArray& jest, const QByteArray& powinno, QString& blad) {
    if (!poczatekZgodny(plik, jest, 0, powinno, blad)) return false;
    if (jest.size() == powinno.size()) return true;
    blad = opisRoznicy(plik, jest, 0, powinno, powinno.size());
    return false;
}

// The column line: the file's second line, without its line end.
QString liniaKolumn(const QByteArray& bajty) {
    const qsizetype poczatek = bajty.indexOf('\n');
    if (poczatek < 0) return QString();
    qsizetype koniec = bajty.indexOf('\n', poczatek + 1);
    if (koniec < 0) koniec = bajty.size();
    QByteArrayView linia = QByteArrayView(bajty).sliced(poczatek + 1, koniec - poczatek - 1);
    if (linia.endsWith('\r')) linia.chop(1);
    return platform::fromCp1250(linia.data(), linia.size());
}

// A file as the program writes it, with the column line given in place of
// the program's own (its second line).
QByteArray zKolumnami(QByteArray plik, const LinieKolumn& kolumny, const char* nazwaPliku) {
    const auto it = kolumny.find(nazwa(nazwaPliku));
    if (it == kolumny.end()) return plik;
    const qsizetype poczatek = plik.indexOf(platform::kLineEnd);
    if (poczatek < 0) return plik;
    qsizetype koniec = plik.indexOf(platform::kLineEnd, poczatek + 2);
    if (koniec < 0) koniec = plik.size();
    return plik.replace(poczatek + 2, koniec - poczatek - 2, platform::toCp1250(it->second));
}

// The line given is the count of LFs before the first zero byte, plus one.
bool bezZera(const char* plik, const QByteArray& bajty, QString& blad) {
    const qsizetype zero = bajty.indexOf('\0');
    if (zero < 0) return true;
    blad = QStringLiteral("Plik %1 w wierszu %2 zawiera bajt zerowy, którego serwer nie przechowa.")
               .arg(nazwa(plik))
               .arg(std::count(bajty.constBegin(), bajty.constBegin() + zero, '\n') + 1);
    return false;
}

QString zlyFormat(const char* plik) { return QStringLiteral("Nieprawidlowy format pliku ") + nazwa(plik); }

}  // namespace

// ---- the folder's lock

BlokadaFolderu::BlokadaFolderu() = default;
BlokadaFolderu::~BlokadaFolderu() = default;

// A missing folder is an error for reading; for writing it is created with its parents.
bool BlokadaFolderu::zablokuj(const QString& folder, bool doZapisu, QString& blad) {
    const QString sciezka = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (!QFileInfo(folder).isDir()) {
        if (!doZapisu) {
            blad = QStringLiteral("Nie ma folderu %1.").arg(sciezka);
            return false;
        }
        if (!QDir().mkpath(folder)) {
            blad = QStringLiteral("Nie można utworzyć folderu %1.").arg(sciezka);
            return false;
        }
    }
    auto blokada = std::make_unique<QLockFile>(QDir(folder).filePath(QLatin1String(kPlikBlokady)));
    // As the program itself: a lock of a program gone from this computer is taken over.
    blokada->setStaleLockTime(0);
    // tryLock(0) does not wait: the lock is taken now or not at all.
    if (blokada->tryLock(0)) {
        blokada_ = std::move(blokada);
    } else if (blokada->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString komputer, program;
        blokada->getLockInfo(&pid, &komputer, &program);
        blad = QStringLiteral(
                   "Na folderze %1 pracuje program Tarvena (komputer %2, proces %3): zamknij go i powtórz "
                   "polecenie.")
                   .arg(sciezka, komputer.isEmpty() ? QStringLiteral("?") : komputer)
                   .arg(pid);
        return false;
    } else if (doZapisu) {
        blad = QStringLiteral("Nie można zapisać w folderze %1 (nie udało się założyć jego blokady %2).")
                   .arg(sciezka, QLatin1String(kPlikBlokady));
        return false;
    }
    // A folder nobody can write (a read-only copy) is read without its lock.
    if (platform::files::notePending(QDir(folder).absolutePath())) {
        blad = QStringLiteral(
                   "W folderze %1 czeka niedokończony zapis programu Tarvena (plik %2 lub %3): uruchom w nim "
                   "program, aby go dokończył, a potem powtórz polecenie.")
                   .arg(sciezka, QLatin1String(platform::files::kMarkerName),
                        QLatin1String(platform::files::kAppendNoteName));
        blokada_.reset();
        return false;
    }
    return true;
}

// ---- reading

OdczytFolderu::OdczytFolderu(const QString& folder) : folder_(folder) {}
OdczytFolderu::~OdczytFolderu() = default;

QString OdczytFolderu::sciezka(const char* plik) const { return QDir(folder_).filePath(nazwa(plik)); }

// A missing file gives true with bajty empty, which tells it apart from an existing file of no
// bytes.
bool OdczytFolderu::czytajSurowy(const char* plik, std::optional<QByteArray>& bajty, QString& blad) const {
    const QString s = sciezka(plik);
    bajty.reset();
    if (platform::isMissing(s)) return true;
    QFile f(s);
    // Only a regular file: a pipe or a device would never end.
    if (!QFileInfo(s).isFile() || !f.open(QIODevice::ReadOnly)) {
        blad = QStringLiteral("Nie można otworzyć pliku %1").arg(nazwa(plik));
        return false;
    }
    QByteArray wczytane = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        blad = QStringLiteral("Nie można odczytać pliku %1").arg(nazwa(plik));
        return false;
    }
    bajty = std::move(wczytane);
    return true;
}

// dane_ is reset first so a failed call leaves nothing of an earlier read.
bool OdczytFolderu::czytaj(QString& blad) {
    dane_ = DaneFolderu();
    std::optional<QByteArray> bajty;

    // The register is parsed from the path by its reader while the raw bytes are kept for the byte
    // comparison.
    if (!czytajSurowy(rejestr::kPlikCzujnikow, bajty, blad)) return false;
    if (bajty) {
        const char* plik = rejestr::kPlikCzujnikow;
        if (!bezZera(plik, *bajty, blad)) return false;
        switch (rejestr::czytajBazeCzujnikow(sciezka(plik), dane_.czujniki)) {
            case rejestr::WynikOdczytu::Wczytano:
                break;
            case rejestr::WynikOdczytu::ZlyNaglowek:
                blad = zlyFormat(plik);
                return false;
            case rejestr::WynikOdczytu::BrakPliku:
            case rejestr::WynikOdczytu::BladOdczytu:
                blad = QStringLiteral("Nie można odczytać pliku %1").arg(nazwa(plik));
                return false;
        }
        // Stored before the comparison, as zKolumnami takes the file's column line from
        // dane_.kolumny.
        dane_.kolumny[nazwa(plik)] = liniaKolumn(*bajty);
        if (!calyZgodny(plik, *bajty, zKolumnami(rejestr::formatujBazeCzujnikow(dane_.czujniki), dane_.kolumny, plik),
                        blad))
            return false;
    }

    // The checks file is kept whole in sprawdzenia_, for nastepneSprawdzenie to walk.
    if (!czytajSurowy(kPlikSprawdzen, sprawdzenia_, blad)) return false;
    if (sprawdzenia_) {
        const QByteArray& b = *sprawdzenia_;
        if (!bezZera(kPlikSprawdzen, b, blad)) return false;
        // The first line must equal the checks header exactly, once a trailing CR is dropped.
        qsizetype koniec = b.indexOf('\n');
        QByteArrayView naglowek(b.constData(), koniec < 0 ? b.size() : koniec);
        if (naglowek.endsWith('\r')) naglowek.chop(1);
        if (naglowek != kNaglowekBazySprawdzen) {
            blad = zlyFormat(kPlikSprawdzen);
            return false;
        }
        dane_.kolumny[nazwa(kPlikSprawdzen)] = liniaKolumn(b);
        // An empty checks file with the file's own column line; the file must begin with exactly
        // these bytes.
        const QByteArray poczatek = zKolumnami(PustaBazaSprawdzen(), dane_.kolumny, kPlikSprawdzen);
        // The records follow the column line, each after a line end.
        if (!poczatekZgodny(kPlikSprawdzen, b, 0, poczatek, blad)) return false;
        pozycja_ = poczatek.size();
        wiersz_ = b.indexOf('\n', koniec + 1);
        wiersz_ = wiersz_ < 0 ? b.size() : wiersz_ + 1;
        numerWiersza_ = 2;
    }

    // A small file of the certificate: parsed whole by the program's reader.
    const auto czytajMaly = [&](const char* plik, auto& cel, auto parsuj, auto formatuj) {
        if (!czytajSurowy(plik, bajty, blad)) return false;
        if (!bajty) return true;
        typename std::decay_t<decltype(cel)>::value_type wczytane{};
        if (!bezZera(plik, *bajty, blad)) return false;
        if (parsuj(*bajty, wczytane) != reports::OdczytPliku::Wczytano) {
            blad = zlyFormat(plik);
            return false;
        }
        dane_.kolumny[nazwa(plik)] = liniaKolumn(*bajty);
        if (!calyZgodny(plik, *bajty, zKolumnami(formatuj(wczytane), dane_.kolumny, plik), blad)) return false;
        cel = std::move(wczytane);
        return true;
    };
    std::optional<std::vector<reports::DaneSwiadectwa>> daneSwiadectw;
    // An older file of texts is given back with as many as it held.
    int liczbaTekstow = reports::kLiczbaTekstow;
    if (!czytajMaly(
            reports::kPlikSwiadectwa, dane_.teksty,
            [&](const QByteArray& b, reports::TekstySwiadectwa& t) {
                return reports::parsujTrescSwiadectwa(b, t, &liczbaTekstow);
            },
            [&](const reports::TekstySwiadectwa& t) { return reports::formatujTrescSwiadectwa(t, liczbaTekstow); }) ||
        !czytajMaly(reports::kPlikBudzetu, dane_.budzet, reports::parsujBudzet, reports::formatujBudzet) ||
        !czytajMaly(reports::kPlikDanychSwiadectw, daneSwiadectw, reports::parsujDaneSwiadectw,
                    reports::formatujDaneSwiadectw))
        return false;
    if (daneSwiadectw) dane_.daneSwiadectw = std::move(*daneSwiadectw);
    dane_.liczbaTekstow = liczbaTekstow;

    // The header is taken from the first line, formatted back, and the whole file must match it;
    // no formatted file gives its own message.
    if (!czytajSurowy(reports::kPlikNaglowka, bajty, blad)) return false;
    if (bajty) {
        const char* plik = reports::kPlikNaglowka;
        qsizetype koniec = bajty->indexOf('\n');
        QByteArray linia = bajty->left(koniec < 0 ? bajty->size() : koniec);
        if (linia.endsWith('\r')) linia.chop(1);
        const QString naglowek = reports::naglowekZLinii(linia);
        const std::optional<QByteArray> wlasny = reports::formatujPlikNaglowka(naglowek);
        if (!wlasny || !calyZgodny(plik, *bajty, *wlasny, blad)) {
            if (!wlasny)
                blad = QStringLiteral(
                           "Pliku %1 nie można przenieść: jego nagłówka program nie zapisałby z powrotem "
                           "(%2).")
                           .arg(nazwa(plik), jakZapisac(plik));
            return false;
        }
        dane_.naglowek = naglowek;
    }
    return true;
}

// False both at the end of the records (blad empty) and on a refusal (blad set); blad is cleared
// first so the caller can tell them apart.
bool OdczytFolderu::nastepneSprawdzenie(sprawdzenieRecord& sprawdzenie, QString& blad) {
    blad.clear();
    if (!sprawdzenia_) return false;
    const QByteArray& b = *sprawdzenia_;
    // wiersz_ walks the file's lines for parsing, while pozycja_ follows the bytes the program
    // would write; a skipped empty line makes the next record's comparison fail.
    while (wiersz_ < b.size()) {
        const qsizetype poczatek = wiersz_;
        qsizetype koniec = b.indexOf('\n', poczatek);
        if (koniec < 0) koniec = b.size();
        wiersz_ = koniec + 1;
        // The number of the line just taken, for messages.
        const qsizetype numer = ++numerWiersza_;
        QByteArrayView linia(b.constData() + poczatek, koniec - poczatek);
        if (linia.endsWith('\r')) linia.chop(1);
        // The program's readers pass over an empty line; the comparison below
        // names it, as the program would not write it.
        if (linia.isEmpty()) continue;
        const auto wWierszu = [&](const QString& co) {
            return QStringLiteral("Plik %1, wiersz %2: %3").arg(nazwa(kPlikSprawdzen)).arg(numer).arg(co);
        };
        // A malformed line throws platform::Exception, whose message is given with the file and
        // line.
        try {
            const int czujnik = czujnikLinii(linia);
            PozycjaSprawdzenia p;
            czytajPozycje(linia, czujnik, p);
            if (!czytajSprawdzenie(linia, czujnik, kluczSprawdzenia(p.nrDokumentu, p.data, p.sprawdzajacy),
                                   sprawdzenie)) {
                blad = wWierszu(QStringLiteral("nieczytelny zapis sprawdzenia."));
                return false;
            }
        } catch (const platform::Exception& e) {
            blad = wWierszu(e.message());
            return false;
        }
        // The gauge number must index the register read by czytaj: with 3 gauges, 0 to 2.
        if (sprawdzenie.czujnik < 0 || sprawdzenie.czujnik >= static_cast<int>(dane_.czujniki.size())) {
            const QString rejestr = dane_.czujniki.empty()
                                        ? QStringLiteral("rejestr %1 jest pusty").arg(nazwa(rejestr::kPlikCzujnikow))
                                        : QStringLiteral("czujniki rejestru %1 mają numery od 0 do %2")
                                              .arg(nazwa(rejestr::kPlikCzujnikow))
                                              .arg(dane_.czujniki.size() - 1);
            blad = wWierszu(QStringLiteral("sprawdzenie czujnika numer %1, którego nie ma w rejestrze (%2).")
                                .arg(sprawdzenie.czujnik)
                                .arg(rejestr));
            return false;
        }
        for (const double v : sprawdzenie.odchylki)
            if (!odchylkaDoZapisu(v)) {
                blad = wWierszu(QStringLiteral("odchyłka %1 jest za duża, by serwer ją przechował.").arg(v, 0, 'f', 0));
                return false;
            }
        // Each record is preceded by a line end, so the comparison from pozycja_ also covers the
        // line end before it.
        const QByteArray wlasny = platform::kLineEnd + LiniaSprawdzenia(sprawdzenie);
        // This comparison also names a line end the program would not write before the record.
        if (!poczatekZgodny(kPlikSprawdzen, b, pozycja_, wlasny, blad)) return false;
        pozycja_ += wlasny.size();
        return true;
    }
    // Nothing may follow the last record.
    if (pozycja_ < b.size()) blad = opisRoznicy(kPlikSprawdzen, b, pozycja_, QByteArray(), 0);
    return false;
}

// ---- writing

ZapisFolderu::ZapisFolderu(const QString& folder) : folder_(folder) {}
ZapisFolderu::~ZapisFolderu() = default;

// Each file gets a checksummed AtomicWriter owned by pliki_; the checks file's writer is also kept
// in sprawdzenia_ for dopiszSprawdzenie.
bool ZapisFolderu::nowyPlik(const char* plik, const QByteArray& bajty, QString& blad) {
    auto w = std::make_unique<platform::AtomicWriter>(QDir(folder_).filePath(nazwa(plik)),
                                                      platform::AtomicWriter::Checksummed::Yes);
    if (!w->open() || !w->write(bajty)) {
        blad = QStringLiteral("Nie można zapisać pliku %1 w folderze %2.")
                   .arg(nazwa(plik), QDir::toNativeSeparators(QDir(folder_).absolutePath()));
        return false;
    }
    if (QLatin1String(plik) == QLatin1String(kPlikSprawdzen)) sprawdzenia_ = w.get();
    pliki_.push_back(std::move(w));
    return true;
}

namespace {

// A text the file cannot hold, named with its record and field.
bool doZapisu(const QString& tekst, const QString& gdzie, QString& blad, bool zSrednikiem = false) {
    QString czesc = zSrednikiem ? QString() : platform::unstorablePart(tekst);
    if (zSrednikiem) {
        if (tekst.contains(QLatin1Char('\r')) || tekst.contains(QLatin1Char('\n')))
            czesc = QStringLiteral("koniec wiersza");
        else if (const QString znak = platform::firstCharacterOutsideCp1250(tekst); !znak.isEmpty())
            czesc = QStringLiteral("znak \"%1\"").arg(znak);
    }
    if (czesc.isEmpty()) return true;
    blad =
        QStringLiteral("%1 zawiera %2, którego nie można zapisać w pliku danych; nic nie zapisano.").arg(gdzie, czesc);
    return false;
}

}  // namespace

// Files are replaced only in zakoncz, so a refusal here changes nothing in the folder.
bool ZapisFolderu::zacznij(const DaneFolderu& dane, bool zeSprawdzeniami, QString& blad) {
    const auto jestKolumn = [&](const char* plik) { return dane.kolumny.count(nazwa(plik)) > 0; };
    for (const auto& [plik, linia] : dane.kolumny)
        if (!doZapisu(linia, QStringLiteral("Linia kolumn pliku %1").arg(plik), blad, true)) return false;

    // The register is written when the folder had its file (a column line was read) or when there
    // are gauges, so an empty register file stays.
    if (jestKolumn(rejestr::kPlikCzujnikow) || !dane.czujniki.empty()) {
        for (size_t i = 0; i < dane.czujniki.size(); ++i) {
            const czujnikRecord& c = dane.czujniki[i];
            const QString ktory = QStringLiteral("Czujnik %1 (wiersz %2 rejestru)").arg(c.nrEwidencyjny).arg(i + 1);
            for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika)
                if (!doZapisu(c.*p.pole,
                              ktory + QStringLiteral(", pole \"%1\",")
                                          .arg(QString::fromUtf8(p.nazwa ? p.nazwa : "Wymagania - czekboksy")),
                              blad))
                    return false;
            if (!doZapisu(c.nadmiar, ktory + QStringLiteral(" w polach dodatkowych"), blad, true)) return false;
        }
        if (!nowyPlik(rejestr::kPlikCzujnikow,
                      zKolumnami(rejestr::formatujBazeCzujnikow(dane.czujniki), dane.kolumny, rejestr::kPlikCzujnikow),
                      blad))
            return false;
    }
    // The checks file starts as an empty base; dopiszSprawdzenie needs this writer, so it may only
    // follow zacznij with zeSprawdzeniami.
    if (zeSprawdzeniami &&
        !nowyPlik(kPlikSprawdzen, zKolumnami(PustaBazaSprawdzen(), dane.kolumny, kPlikSprawdzen), blad))
        return false;
    if (dane.teksty) {
        // Only the first liczbaTekstow texts are checked, in the encoded form they take in the
        // file.
        for (int k = 0; k < dane.liczbaTekstow; ++k)
            if (!doZapisu(reports::zakodujTekstSwiadectwa((*dane.teksty)[k]),
                          QStringLiteral("Tekst świadectwa \"%1\"")
                              .arg(QString::fromUtf8(reports::kPolaSwiadectwa[k].podpis)),
                          blad))
                return false;
        if (!nowyPlik(reports::kPlikSwiadectwa,
                      zKolumnami(reports::formatujTrescSwiadectwa(*dane.teksty, dane.liczbaTekstow), dane.kolumny,
                                 reports::kPlikSwiadectwa),
                      blad))
            return false;
    }
    if (dane.budzet) {
        for (const reports::PoleBudzetu& p : reports::kPolaBudzetuNiepewnosci)
            if (!doZapisu((*dane.budzet).*p.pole,
                          QStringLiteral("Pole budżetu niepewności \"%1\"").arg(QString::fromUtf8(p.nazwa)), blad))
                return false;
        if (!nowyPlik(reports::kPlikBudzetu,
                      zKolumnami(reports::formatujBudzet(*dane.budzet), dane.kolumny, reports::kPlikBudzetu), blad))
            return false;
    }
    if (jestKolumn(reports::kPlikDanychSwiadectw) || !dane.daneSwiadectw.empty()) {
        for (const reports::DaneSwiadectwa& d : dane.daneSwiadectw) {
            // The texts are escaped: only a character of another code page can be lost.
            if (const QString znak = platform::firstCharacterOutsideCp1250(
                    d.klucz.nrEwidencyjny + d.klucz.nrDokumentu + d.klucz.data + d.klucz.sprawdzajacy + d.temperatura +
                    d.wilgotnosc + d.zglaszajacy + d.wzorzecNr + d.wzorzecSwiadectwo);
                !znak.isEmpty()) {
                blad = QStringLiteral(
                           "Dane świadectwa sprawdzenia %1 z %2 (czujnik %3) zawierają znak \"%4\", którego nie "
                           "można zapisać w pliku danych; nic nie zapisano.")
                           .arg(d.klucz.nrDokumentu, d.klucz.data, d.klucz.nrEwidencyjny, znak);
                return false;
            }
        }
        if (!nowyPlik(reports::kPlikDanychSwiadectw,
                      zKolumnami(reports::formatujDaneSwiadectw(dane.daneSwiadectw), dane.kolumny,
                                 reports::kPlikDanychSwiadectw),
                      blad))
            return false;
    }
    // formatujPlikNaglowka gives nullopt for a header it cannot write.
    if (dane.naglowek) {
        const std::optional<QByteArray> plik = reports::formatujPlikNaglowka(*dane.naglowek);
        if (!plik) {
            blad =
                QStringLiteral("Nagłówek raportu zawiera znak, którego nie można zapisać w pliku %1; nic nie zapisano.")
                    .arg(nazwa(reports::kPlikNaglowka));
            return false;
        }
        if (!nowyPlik(reports::kPlikNaglowka, *plik, blad)) return false;
    }
    return true;
}

// The fields are checked before the record is buffered, so a refused check adds nothing.
bool ZapisFolderu::dopiszSprawdzenie(const sprawdzenieRecord& s, QString& blad) {
    const std::pair<const char*, const QString*> teksty[] = {
        {"Nr_dokumentu", &s.nrDokumentu},  {"Data", &s.data},
        {"Sprawdzający", &s.sprawdzajacy}, {"parametr 1", &s.parametry[0]},
        {"parametr 2", &s.parametry[1]},   {"parametr 3", &s.parametry[2]},
        {"parametr 4", &s.parametry[3]},   {"parametr 5", &s.parametry[4]},
    };
    for (const auto& [pole, tekst] : teksty)
        if (!doZapisu(*tekst,
                      QStringLiteral("Sprawdzenie %1 z %2 (wiersz %3 rejestru), pole \"%4\",")
                          .arg(s.nrDokumentu, s.data)
                          .arg(s.czujnik + 1)
                          .arg(QString::fromUtf8(pole)),
                      blad))
            return false;
    // Each record is written after a line end, the layout the reader's comparison expects.
    bufor_ += platform::kLineEnd;
    bufor_ += LiniaSprawdzenia(s);
    ++liczbaSprawdzen_;
    // The buffer goes to the checks writer once it reaches 1 << 20 bytes (1 MiB).
    if (bufor_.size() >= (1 << 20)) {
        if (!sprawdzenia_->write(bufor_)) {
            blad = QStringLiteral("Nie można zapisać pliku %1 w folderze %2.")
                       .arg(nazwa(kPlikSprawdzen), QDir::toNativeSeparators(QDir(folder_).absolutePath()));
            return false;
        }
        bufor_.clear();
    }
    return true;
}

// The rest of the buffer is written first; then all writers replace their files together, and only
// after that are stale data files deleted.
bool ZapisFolderu::zakoncz(QStringList& usuniete, QString& blad) {
    const QString sciezka = QDir::toNativeSeparators(QDir(folder_).absolutePath());
    if (!bufor_.isEmpty() && !sprawdzenia_->write(bufor_)) {
        blad = QStringLiteral("Nie można zapisać pliku %1 w folderze %2.").arg(nazwa(kPlikSprawdzen), sciezka);
        return false;
    }
    bufor_.clear();
    if (!pliki_.empty()) {
        std::vector<platform::AtomicWriter*> wszystkie;
        for (const auto& w : pliki_) wszystkie.push_back(w.get());
        QString ktory;
        switch (platform::replaceTogether(wszystkie, &ktory)) {
            case platform::Replacement::Done:
                break;
            case platform::Replacement::Failed:
                blad = QStringLiteral("Nie można zapisać pliku %1 w folderze %2; pliki folderu zostały bez zmian.")
                           .arg(QFileInfo(ktory).fileName(), sciezka);
                return false;
            case platform::Replacement::MarkerLeft:
                blad = QStringLiteral(
                           "Pliki zapisano w folderze %1, ale nie udało się usunąć jego znacznika %2: "
                           "program Tarvena dokończy zapis przy następnym uruchomieniu w tym folderze.")
                           .arg(sciezka, QLatin1String(platform::files::kMarkerName));
                return false;
        }
    }
    // usuniete lists the data files deleted because nothing of them was written, e.g. a budget
    // file in a folder the server had no budget for.
    usuniete.clear();
    for (const char* plik : kPlikiDanych) {
        // A file counts as written when one of the writers' paths has its file name.
        const bool zapisany = std::any_of(pliki_.begin(), pliki_.end(), [&](const auto& w) {
            return QFileInfo(w->path()).fileName() == QLatin1String(plik);
        });
        const QString s = QDir(folder_).filePath(nazwa(plik));
        if (zapisany || platform::isMissing(s)) continue;
        if (!QFile::remove(s)) {
            blad = QStringLiteral(
                       "Pliki zapisano w folderze %1, ale nie można usunąć pliku %2, którego danych nie ma na "
                       "serwerze.")
                       .arg(sciezka, nazwa(plik));
            return false;
        }
        usuniete << nazwa(plik);
    }
    return true;
}

}  // namespace serwer
