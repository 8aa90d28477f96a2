#include "records/BazaSprawdzen.h"

#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/StoredText.h"
#include "platform/TextFiles.h"
#include "records/IndeksSprawdzen.h"

#include <QFileInfo>

namespace {

QString sciezkaTmp() { return platform::dataPath(QStringLiteral("tmp.tvr")); }

void nieMoznaOtworzycBazy() { platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku sprawdze.tvr")); }
void nieMoznaOtworzycTmp() { platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku tmp.tvr")); }
void nieprawidlowyFormat() { platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku sprawdze.tvr")); }

// The two steps of every reading of the database, each false after its
// message. A rewrite opens tmp.tvr between them, so they stay apart.
bool otworzBaze(platform::LineReader& czytnik) {
    if (czytnik.open(SciezkaBazySprawdzen())) return true;
    nieMoznaOtworzycBazy();
    return false;
}

// A read error in the header line is a failure to read, not a wrong format.
bool czytajNaglowek(platform::LineReader& czytnik) {
    QByteArrayView linia;
    if (czytnik.readLine(linia) && linia == kNaglowekBazySprawdzen) return true;
    if (czytnik.failed())
        nieMoznaOtworzycBazy();
    else
        nieprawidlowyFormat();
    return false;
}

// Hands every record line of the gauge to `naRekordzie`, in file order, as a
// view that lasts until the next line. Only the gauge's lines are read when
// the index knows the file as it is; otherwise the whole file, which makes
// the index anew. False after a message: a file that cannot be opened, a
// wrong header, or a read error on the way, after which nothing found so
// far counts. `zacznijOdNowa` drops what was found before the whole read.
template <typename F, typename G>
bool dlaRekordowCzujnika(int czujnik, F&& naRekordzie, G&& zacznijOdNowa) {
    platform::LineReader czytnik;
    if (!otworzBaze(czytnik)) return false;
    const QString sciezka = SciezkaBazySprawdzen();
    IndeksSprawdzen& indeks = indeksBazySprawdzen();
    const bool zIndeksem = indeks.wazny();
    switch (indeks.czytaj(czytnik, sciezka, czujnik, naRekordzie)) {
        case IndeksSprawdzen::Odczyt::Przeczytano:
            return true;
        case IndeksSprawdzen::Odczyt::Blad:
            nieMoznaOtworzycBazy();
            return false;
        case IndeksSprawdzen::Odczyt::Nieaktualny:
            break;
    }
    zacznijOdNowa();
    // An index that was looked at may have moved the reader: the whole read starts afresh.
    if (zIndeksem && !otworzBaze(czytnik)) return false;
    indeks.zacznij(sciezka, czytnik.stamp());
    if (!czytajNaglowek(czytnik)) {
        indeks.uniewaznij();
        return false;
    }
    QByteArrayView linia;
    czytnik.readLine(linia);  // the column line
    while (czytnik.readLine(linia)) {
        if (linia.isEmpty()) continue;
        const int g = czujnikLinii(linia);
        indeks.dodaj(g, czytnik.lineOffset(), linia.size());
        if (g == czujnik) naRekordzie(linia);
    }
    if (czytnik.failed()) {
        indeks.uniewaznij();
        nieMoznaOtworzycBazy();
        return false;
    }
    indeks.zakoncz(czytnik);
    return true;
}

}  // namespace

QString SciezkaBazySprawdzen() { return platform::dataPath(QStringLiteral("sprawdze.tvr")); }

namespace {
// Whether the file is one a record may be appended to; nothing is said.
enum class StanBazy { BezNaglowka, ZNaglowkiem, Nieodczytana, ZlyFormat };
StanBazy stanBazyDoDopisania(const QString& sciezka) {
    const QFileInfo info(sciezka);
    // Only a file that is really not there (or empty) is started afresh:
    // one that is there but out of reach is never replaced.
    if (platform::isMissing(sciezka) || (!info.isSymLink() && info.isFile() && info.size() == 0))
        return StanBazy::BezNaglowka;
    platform::LineReader czytnik;
    if (!czytnik.open(sciezka)) return StanBazy::Nieodczytana;
    QByteArrayView linia;
    if (czytnik.readLine(linia) && linia == kNaglowekBazySprawdzen) return StanBazy::ZNaglowkiem;
    return czytnik.failed() ? StanBazy::Nieodczytana : StanBazy::ZlyFormat;
}

bool zglosStanBazy(StanBazy stan) {
    if (stan == StanBazy::Nieodczytana) nieMoznaOtworzycBazy();
    if (stan == StanBazy::ZlyFormat) nieprawidlowyFormat();
    return stan == StanBazy::BezNaglowka || stan == StanBazy::ZNaglowkiem;
}
}  // namespace

bool BazaSprawdzenDoDopisania() { return zglosStanBazy(stanBazyDoDopisania(SciezkaBazySprawdzen())); }

bool DopiszSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy,
                       const TOdchylki& odchylki, const TParametry& parametry, const TWyniki& wyniki) {
    indeksBazySprawdzen().uniewaznij();  // the file is about to change, whatever comes of it
    const QString skutek = QStringLiteral("Sprawdzenie nie zostanie zapisane.");
    const std::pair<QString, const QString*> teksty[] = {
        {QStringLiteral("Nr_dokumentu"), &nrDokumentu},
        {QStringLiteral("Data"), &data},
        {QStringLiteral("Sprawdzający"), &sprawdzajacy},
        {QStringLiteral("Nacisk pomiarowy - wartość maksymalna [N]"), &parametry[0]},
        {QStringLiteral("Zakres rozrzutu wartości nacisku [N]"), &parametry[1]},
        {QStringLiteral("Histereza nacisku pomiarowego [N]"), &parametry[2]},
        {QStringLiteral("Zmiana wskazań pod działaniem siły bocznej"), &parametry[3]},
        {QStringLiteral("Zakres rozrzutu wskazań"), &parametry[4]},
    };
    for (const auto& [nazwa, tekst] : teksty)
        if (!platform::checkStorable(nazwa, *tekst, skutek)) return false;

    sprawdzenieRecord s{czujnik, nrDokumentu, data, sprawdzajacy, odchylki, parametry, wyniki};
    const QByteArray rekord = LiniaSprawdzenia(s);
    const QString sciezka = SciezkaBazySprawdzen();
    // Appending alone would leave a record without a header, which no reader
    // accepts; appended to another file, it would never be listed. The file
    // may have changed while the operator measured.
    const StanBazy stan = stanBazyDoDopisania(sciezka);
    if (!zglosStanBazy(stan)) return false;
    const bool bezNaglowka = stan == StanBazy::BezNaglowka;
    const bool zapisano = platform::storedTellingUnconfirmed(
        bezNaglowka ? platform::writeFileAtomically(sciezka, PustaBazaSprawdzen() + platform::kLineEnd + rekord)
                    : platform::appendWhole(sciezka, platform::kLineEnd + rekord),
        QStringLiteral("sprawdze.tvr"));
    if (!zapisano) nieMoznaOtworzycBazy();
    return zapisano;
}

bool WczytajListeSprawdzen(int czujnik, std::vector<PozycjaSprawdzenia>& lista) {
    std::vector<PozycjaSprawdzenia> znalezione;
    PozycjaSprawdzenia p;
    const bool przeczytano = dlaRekordowCzujnika(
        czujnik,
        [&](QByteArrayView linia) {
            if (czytajPozycje(linia, czujnik, p)) znalezione.push_back(std::move(p));
        },
        [&] { znalezione.clear(); });
    if (przeczytano) lista = std::move(znalezione);
    return przeczytano;
}

bool WczytajSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy,
                        std::optional<sprawdzenieRecord>& znalezione) {
    const QByteArray klucz = kluczSprawdzenia(nrDokumentu, data, sprawdzajacy);
    std::optional<sprawdzenieRecord> ostatnie;
    sprawdzenieRecord s;
    const bool przeczytano = dlaRekordowCzujnika(
        czujnik,
        [&](QByteArrayView linia) {
            if (czytajSprawdzenie(linia, czujnik, klucz, s)) ostatnie = std::move(s);  // a later match wins
        },
        [&] { ostatnie.reset(); });
    if (przeczytano) znalezione = std::move(ostatnie);
    return przeczytano;
}

bool PrzygotujPrzepisanie(const FiltrPrzepisania& filtr, platform::AtomicWriter& nowa) {
    indeksBazySprawdzen().uniewaznij();  // its caller puts a new version in place
    platform::LineReader czytnik;
    if (!otworzBaze(czytnik)) return false;
    platform::OutputFile tmp;
    if (!tmp.open(sciezkaTmp())) {
        nieMoznaOtworzycTmp();
        return false;
    }
    if (!czytajNaglowek(czytnik)) return false;
    // The new version of the database is built beside it from the very bytes
    // that go to tmp.tvr, in the same pass. If it cannot be started, tmp.tvr
    // is still written whole before that is reported.
    bool nowaZapisywana = nowa.open();

    // Both files get the text in large pieces; the piece is reused, never freed.
    constexpr size_t kPorcja = 1 << 20;
    std::vector<char> porcja;
    porcja.reserve(kPorcja + 4096);
    const auto dopisz = [&porcja](QByteArrayView l) { porcja.insert(porcja.end(), l.begin(), l.end()); };
    bool tmpZapisywany = true;
    const auto wypchnij = [&] {
        if (tmpZapisywany) tmpZapisywany = tmp.write(porcja.data(), static_cast<qsizetype>(porcja.size()));
        if (nowaZapisywana) nowaZapisywana = nowa.write(porcja.data(), static_cast<qsizetype>(porcja.size()));
        porcja.clear();
    };

    dopisz(kNaglowekBazySprawdzen);  // the header line read, which is exactly this
    dopisz(platform::kLineEnd);
    QByteArrayView linia;
    if (czytnik.readLine(linia)) dopisz(linia);
    Przepisanie przepisanie(filtr);
    while (czytnik.readLine(linia)) {
        if (linia.isEmpty()) continue;
        przepisanie.linia(linia, porcja);
        if (porcja.size() >= kPorcja) wypchnij();
    }
    if (czytnik.failed()) {
        nieMoznaOtworzycBazy();
        return false;
    }
    wypchnij();
    // Only a tmp.tvr that holds every byte may be followed by the replacement.
    if (!tmp.close()) {
        nieMoznaOtworzycTmp();
        return false;
    }
    // Synced by whoever puts it in place, with any other file going with it.
    if (!nowaZapisywana) {
        nieMoznaOtworzycBazy();
        return false;
    }
    return true;
}

bool PrzepiszBazeSprawdzen(const FiltrPrzepisania& filtr) {
    platform::AtomicWriter nowa(SciezkaBazySprawdzen());
    if (!PrzygotujPrzepisanie(filtr, nowa)) return false;
    if (!platform::storedTellingUnconfirmed(nowa.commit(), QStringLiteral("sprawdze.tvr"))) {
        nieMoznaOtworzycBazy();
        return false;
    }
    return true;
}
