/*
 * Keeps the certificate's ten lab texts in swiadect.tvr and reads them back.
 * zakodujTekstSwiadectwa escapes each text to fit one "memo;text;" line. formatujTrescSwiadectwa
 * converts the texts to Windows-1250 and writes them after a header and a column line.
 * parsujTrescSwiadectwa reverses this: it matches lines by memo in any order and fills texts past
 * the first seven from przykladoweTekstySwiadectwa. wczytajTrescSwiadectwa adds reading the data
 * folder's file and reporting a failure. zapiszTrescSwiadectwa checks every text before it
 * replaces the file atomically.
 */
#include "reports/TrescSwiadectwa.h"

#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/StoredText.h"
#include "platform/TextFiles.h"

#include <QList>

#include <algorithm>

namespace reports {

// Indexed like TekstySwiadectwa. The memo is the key each file line is matched by, so a file
// holding a memo renamed here reads as ZlyFormat.
const std::array<PoleSwiadectwa, kLiczbaTekstow> kPolaSwiadectwa = {{
    {"Memo1", "Przedmiot spr./wzorc.", "QRMemo11"},
    {"Memo3", "Zgłaszający", "QRMemo13"},
    {"Memo4", "Metoda spr./wzorc.", "QRMemo14"},
    {"Memo5", "Warunki środowiskowe", "QRMemo15"},
    {"Memo6", "Spójność pomiarowa", "QRMemo17"},
    {"Memo7", "Niepewność pomiaru", "QRMemo18"},
    {"Memo8", "Zgodność z wymaganiami", "QRMemo19"},
    // The same block: the certificate prints one statement or the other.
    {"Memo9", "Niezgodność z wymaganiami", "QRMemo19"},
    // What the method's and the conformity's blocks name.
    {"Memo10", "Metoda wzorcowania", "QRMemo14"},
    {"Memo11", "Specyfikacja wymagań", "QRMemo19"},
}};

// These also fill the texts an older file lacks, so changing a sample changes what such a file
// reads as.
TekstySwiadectwa przykladoweTekstySwiadectwa() {
    // Neutral samples: each lab writes its own before a certificate is made.
    const char* const teksty[kLiczbaTekstow] = {
        // One line: the gauge's identification follows it on the certificate.
        "Czujnik zegarowy",
        // The fields are filled from the data saved with the check and its budget.
        "{zglaszajacy}",
        "Sprawdzenie wykonano według krajowej instrukcji sprawdzania czujników zegarowych, przez porównanie "
        "wskazań czujnika ze wskazaniami głowicy mikrometrycznej.",
        "Temperatura: {temperatura} °C\nWilgotność względna: {wilgotnosc} %",
        "Głowica mikrometryczna {wzorzec}, zapewniająca spójność pomiarową z państwowym wzorcem jednostki długości.",
        "Niepewność rozszerzona: U = {U} przy współczynniku rozszerzenia k = {k} i poziomie ufności około 95 %.",
        "Czujnik spełnia wymagania podane w tabeli wyników w zakresie sprawdzonych parametrów.",
        "Czujnik nie spełnia wymagań podanych w tabeli wyników w zakresie: [niespełnione].",
        "Procedura wzorcowania PW-01, wydanie 1",
        "PN-EN ISO 463:2006",
    };
    TekstySwiadectwa out;
    for (int k = 0; k < kLiczbaTekstow; ++k) out[k] = QString::fromUtf8(teksty[k]);
    return out;
}

QString zakodujTekstSwiadectwa(const QString& tekst) {
    QString out;
    out.reserve(tekst.size());
    // Each character is escaped on its own, so the order of the tests does not matter; e.g. "a;b"
    // and a line end become a\sb\n.
    for (const QChar c : tekst) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char(';'))
            out += QLatin1String("\\s");
        else
            out += c;
    }
    return out;
}

std::optional<QString> odkodujTekstSwiadectwa(const QString& zakodowany) {
    QString out;
    out.reserve(zakodowany.size());
    for (qsizetype i = 0; i < zakodowany.size(); ++i) {
        const QChar c = zakodowany.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, so the whole text is refused.
        if (++i == zakodowany.size()) return std::nullopt;
        switch (zakodowany.at(i).unicode()) {
            case '\\':
                out += QLatin1Char('\\');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case 's':
                out += QLatin1Char(';');
                break;
            default:
                // Any other escaped character is refused rather than kept, which makes the file
                // ZlyFormat.
                return std::nullopt;
        }
    }
    return out;
}

QByteArray formatujTrescSwiadectwa(const TekstySwiadectwa& teksty, int liczba) {
    QByteArray out = QByteArray(kNaglowekSwiadectwa) + platform::kLineEnd + kKolumnySwiadectwa + platform::kLineEnd;
    // A count under seven is raised to seven and one over ten cut to ten, so the required texts
    // are always written.
    liczba = std::clamp(liczba, kTekstyWymagane, kLiczbaTekstow);
    for (int k = 0; k < liczba; ++k)
        out += QByteArray(kPolaSwiadectwa[k].memo) + ';' + platform::toCp1250(zakodujTekstSwiadectwa(teksty[k])) + ';' +
               platform::kLineEnd;
    return out;
}

OdczytSwiadectwa parsujTrescSwiadectwa(const QList<QByteArray>& linie, TekstySwiadectwa& teksty, int* liczba) {
    // A CR still ending a line is part of its line end.
    const auto bezCr = [](const QByteArray& l) { return l.endsWith('\r') ? l.chopped(1) : l; };
    // Only the header is checked; the column line is skipped unread because the loop starts at
    // index 2.
    if (linie.isEmpty() || bezCr(linie[0]) != kNaglowekSwiadectwa) return OdczytSwiadectwa::ZlyFormat;
    TekstySwiadectwa wczytane;
    std::array<bool, kLiczbaTekstow> jest{};
    for (qsizetype n = 2; n < linie.size(); ++n) {
        const QByteArray linia = bezCr(linie[n]);
        // Blank lines are skipped, including the empty piece that split leaves after the final
        // line end.
        if (linia.isEmpty()) continue;
        const qsizetype srednik = linia.indexOf(';');
        // A text field always ends with ";", and nothing follows it.
        if (srednik < 0 || linia.indexOf(';', srednik + 1) != linia.size() - 1) return OdczytSwiadectwa::ZlyFormat;
        const QByteArray memo = linia.left(srednik);
        int k = 0;
        while (k < kLiczbaTekstow && memo != kPolaSwiadectwa[k].memo) ++k;
        // An unknown memo, or one seen twice, fails the whole file.
        if (k == kLiczbaTekstow || jest[k]) return OdczytSwiadectwa::ZlyFormat;
        const std::optional<QString> tekst =
            odkodujTekstSwiadectwa(platform::fromCp1250(linia.mid(srednik + 1, linia.size() - srednik - 2)));
        if (!tekst) return OdczytSwiadectwa::ZlyFormat;
        wczytane[k] = *tekst;
        jest[k] = true;
    }
    const TekstySwiadectwa przyklady = przykladoweTekstySwiadectwa();
    // Ends one past the last text present: a file of the first seven gives 7, and
    // formatujTrescSwiadectwa writes seven back.
    int ostatni = 0;
    for (int k = 0; k < kLiczbaTekstow; ++k) {
        if (jest[k]) {
            ostatni = k + 1;
            continue;
        }
        // A gap is allowed only after the required seven. A file with the first seven and the
        // tenth reads as valid, the eighth and ninth taking their samples.
        if (k < kTekstyWymagane) return OdczytSwiadectwa::ZlyFormat;
        wczytane[k] = przyklady[k];
    }
    // Assigned only here, so any failure above leaves teksty as the caller had it.
    teksty = wczytane;
    if (liczba) *liczba = ostatni;
    return OdczytSwiadectwa::Wczytano;
}

OdczytSwiadectwa parsujTrescSwiadectwa(const QByteArray& plik, TekstySwiadectwa& teksty, int* liczba) {
    return parsujTrescSwiadectwa(plik.split('\n'), teksty, liczba);
}

OdczytSwiadectwa czytajTrescSwiadectwa(const QString& sciezka, TekstySwiadectwa& teksty) {
    return czytajCalyPlik(sciezka, [&](const QByteArray& bajty) { return parsujTrescSwiadectwa(bajty, teksty); });
}

OdczytSwiadectwa wczytajTrescSwiadectwa(TekstySwiadectwa& teksty) {
    // zglosOdczyt shows the message for a failed read and returns the result unchanged.
    return zglosOdczyt(czytajTrescSwiadectwa(platform::dataPath(kPlikSwiadectwa), teksty), kPlikSwiadectwa);
}

// The file is written with the default count, so a shorter older file is saved back with all ten
// texts.
bool zapiszTrescSwiadectwa(const TekstySwiadectwa& teksty) {
    // Escaped, a text holds no ";" or line end: only a letter the code page lacks can be refused.
    for (int k = 0; k < kLiczbaTekstow; ++k)
        if (!platform::checkStorable(QString::fromUtf8(kPolaSwiadectwa[k].podpis), zakodujTekstSwiadectwa(teksty[k])))
            return false;
    // The atomic write leaves the old file if it fails; a false from storedTellingUnconfirmed adds
    // the open-file message and returns false.
    if (!platform::storedTellingUnconfirmed(
            platform::writeFileAtomically(platform::dataPath(kPlikSwiadectwa), formatujTrescSwiadectwa(teksty)),
            QLatin1String(kPlikSwiadectwa))) {
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(kPlikSwiadectwa));
        return false;
    }
    return true;
}

}  // namespace reports
