#pragma once
// What a calibration certificate states, apart from where it stands on the
// page: the rows of its results table with their uncertainty and verdict,
// the lab's texts with their fields filled, the statement of conformity and
// what the preview must tell, all built from the check, the data saved for
// it with their budget, and the lab's texts. The page (Unit7) only places it.

#include "check/CheckTypes.h"
#include "register/BazaCzujnikow.h"
#include "reports/DaneSwiadectwa.h"
#include "reports/Niepewnosc.h"
#include "reports/TrescSwiadectwa.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace reports {

// The verdict of the check on show, as the certificate states it under its
// decision rule.
struct OcenaSwiadectwa {
    // Brak: no gauge, and the certificate states nothing. Nieokreslony: none
    // is known not to be met, but one cannot be told (within the guard band,
    // or a text of a requirement in force that cannot be read).
    enum class Werdykt { Brak, Spelnia, NieSpelnia, Nieokreslony };
    Werdykt werdykt = Werdykt::Brak;
    // Each requirement not met: its row's name, the result and the
    // requirement; each undetermined: its row's name.
    QStringList niespelnione;
    QStringList nieokreslone;
    // The "Uwagi" of each row of the results table; NieDotyczy where no
    // requirement is in force.
    std::array<Spelnienie, 11> wiersze{};
    Regula regula = Regula::Prosta;
    // Of the gauge's figures; nullopt when it cannot be worked out.
    std::optional<SkladoweNiepewnosci> niepewnosc;
    // The scatter of indications as typed when the budget takes it as the
    // repeatability: the results table prints it whether or not its
    // requirement is in force. Empty when the budget leaves it out.
    QString rozrzutWskazan;
    QString jednostka;  // the gauge's unit, "mm" or "cal"
};

// The check a report was made for: the certificate works out its verdict
// anew each time it is built, with the data and budget saved for it then.
struct SprawdzenieNaSwiadectwie {
    bool zCzujnikiem = false;  // a gauge was selected
    czujnikRecord czujnik;
    TWyniki wyniki{};
    TParametry parametry;
    KluczSwiadectwa klucz;
};

// The names of the eleven rows of the results table, in its order (UTF-8).
extern const char* const kNazwyWierszy[11];

// The results column of the eleven rows: parameters, then the whole-number results.
std::array<QString, 11> wynikiRaportu(const TParametry& parametry, const TWyniki& wyniki);
// The requirements column of the eleven rows, from the gauge.
std::array<QString, 11> wymaganiaRaportu(const czujnikRecord& czujnik);

// Each requirement in force judged alone: the parameters (rows 1 to 5) as
// the verdict of the main window judges them, the six figures under the
// budget's decision rule with their expanded uncertainty; the rows named in
// the order of the table. Never Brak.
OcenaSwiadectwa ocenaSwiadectwa(const czujnikRecord& czujnik, const TWyniki& wyniki, const TParametry& parametry,
                                const LiczbyBudzetu& budzet);
// The decision rule as the certificate names it.
QString opisReguly(Regula regula);
// The certificate's fields ({temperatura}, {wilgotnosc}, {zglaszajacy},
// {wzorzec}, {U}, {k}, {regula}) in a lab's text filled from the check's
// data and verdict; a field without a value prints as "........".
QString wypelnijPola(const QString& tekst, const DaneSwiadectwa& dane, const OcenaSwiadectwa& ocena);
// The components of the uncertainty and the result, as the certificate lists them.
QString opisNiepewnosci(const OcenaSwiadectwa& ocena);
// The lab's text of non-compliance with the requirements not met put in
// place of kMiejsceNiespelnionych, or on a line of their own after it.
QString tekstNiezgodnosci(const QString& tekst, const QStringList& niespelnione);

// One row of the certificate's results table as it is printed.
struct WierszWynikow {
    QString wynik;
    QString wymaganie;
    QString niepewnosc;  // U of the row, or "—" where the row carries none
    Spelnienie spelnienie = Spelnienie::NieDotyczy;
};

// Everything the certificate of a check states beside the identification
// the report already holds.
struct Swiadectwo {
    OcenaSwiadectwa ocena;
    std::array<WierszWynikow, 11> wiersze;
    // The scatter of indications the budget takes as the repeatability,
    // printed in its row whether or not its requirement is in force; empty
    // when the row prints the report's own.
    QString rozrzutWskazan;
    // The lab's texts under their headings (the first kTekstyWymagane - 1 of
    // kPolaSwiadectwa), fields filled; the uncertainty's with its components.
    std::array<QString, kZgodnosc> opisy;
    // The statement of conformity, the decision rule first unless the lab's
    // text names it; empty when the certificate states no verdict.
    QString zgodnosc;
    // The name the statement goes by when it is cut: the lab's text it came from.
    QString nazwaZgodnosci;
    // What the preview tells before anything is printed.
    QStringList ostrzezenia;
};

// What the certificate states of a check judged as `ocena`, with its data
// and the lab's texts.
Swiadectwo trescSwiadectwa(const OcenaSwiadectwa& ocena, const DaneSwiadectwa& dane, const TekstySwiadectwa& teksty);
// The certificate of `s` with `dane` (their budget, or the budget in force
// when none are saved) and the lab's `teksty`.
Swiadectwo zbudujSwiadectwo(const SprawdzenieNaSwiadectwie& s, const DaneSwiadectwa& dane,
                            const TekstySwiadectwa& teksty);

}  // namespace reports
