// The main window's gauge commands: new, edit and delete. Each works on the
// gauge list, lets the user type in the gauge dialog, and rewrites the gauge
// file before it returns; deleting also rewrites the check database, whose
// records refer to gauges by their row.

#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "register/Unit2.h"
#include "reports/DaneSwiadectwa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <array>

namespace {
// Unlocks the dialog's scale fields when the edit command ends, whatever way.
struct OdblokujPolaSkali {
    ~OdblokujPolaSkali() { Form2->ZablokujPolaSkali(false); }
};

// Whether danesw.tvr holds lines of the registration number that are one
// gauge's alone (no gauge of `wszystkie` but the one in row `pominiety` has the
// number), with all its lines then. A file that cannot be read is left as it
// is: its lines are only ever looked up by a check's key, so one left behind
// harms nothing.
bool daneCzujnikaDoZmiany(const QString& nrEwidencyjny, const std::vector<czujnikRecord>& wszystkie, int pominiety,
                          std::vector<reports::DaneSwiadectwa>& linie) {
    for (size_t w = 0; w < wszystkie.size(); ++w)
        if (int(w) != pominiety && wszystkie[w].nrEwidencyjny == nrEwidencyjny) return false;
    std::vector<reports::DaneSwiadectwa> wczytane;
    if (reports::czytajDaneSwiadectw(reports::sciezkaDanychSwiadectw(), wczytane) !=
        reports::OdczytDanychSwiadectw::Wczytano)
        return false;
    if (std::none_of(wczytane.begin(), wczytane.end(),
                     [&](const reports::DaneSwiadectwa& d) { return d.klucz.nrEwidencyjny == nrEwidencyjny; }))
        return false;
    linie = std::move(wczytane);
    return true;
}

}  // namespace

void TForm1::Button1Click() {
    if (!rejestrDoZmiany()) return;
    // The dialog shows what it holds: the last gauge written or last typed.
    if (platform::runModal(*Form2) != platform::mrOk) return;
    dodajCzujnik(Form2->Dane());
    ZapiszBazeCzujnikow();
}

void TForm1::Button2Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0 || !rejestrDoZmiany()) return;
    czujnikRecord czujnik = czujnikWiersza(wiersz);
    // Every flag is read before the dialog changes: a czekboksy too short
    // stops the command with the dialog still holding what it held, which
    // is what the next new gauge starts from.
    std::array<bool, 11> zaznaczone;
    for (int k = 1; k <= 11; ++k) zaznaczone[k - 1] = platform::CharAt(czujnik.czekboksy, k) != u'0';

    // A gauge with stored checks keeps its scale: the checks were made on it.
    const OdblokujPolaSkali odblokuj;
    if (ListView2->rowCount() > 0) Form2->ZablokujPolaSkali(true);
    czujnik.czekboksy = Form2->czekboksy;  // the dialog's own string is rebuilt by "Zapisz"
    Form2->UstawDane(czujnik);
    for (int k = 1; k <= 11; ++k) Form2->checkBox(k)->setChecked(zaznaczone[k - 1]);

    if (platform::runModal(*Form2) != platform::mrOk) return;
    const QString staryNr = czujnik.nrEwidencyjny;
    const czujnikRecord nowy = Form2->Dane();
    zmienCzujnik(wiersz, nowy);
    if (nowy.nrEwidencyjny == staryNr) {
        ZapiszBazeCzujnikow();
        return;
    }
    // The certificate data of the gauge's checks follow its registration
    // number, in the same step as the register, or they would be lost to it.
    const std::vector<czujnikRecord> wszystkie = czujniki();
    std::vector<reports::DaneSwiadectwa> dane;
    if (!daneCzujnikaDoZmiany(staryNr, wszystkie, wiersz, dane)) {
        ZapiszBazeCzujnikow();
        return;
    }
    for (reports::DaneSwiadectwa& d : dane)
        if (d.klucz.nrEwidencyjny == staryNr) d.klucz.nrEwidencyjny = nowy.nrEwidencyjny;
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(wszystkie, nowyRejestr)) return;
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    if (!reports::przygotujDaneSwiadectw(dane, noweDane)) return;
    const platform::Replacement zamiana = platform::replaceTogetherOrSay({&nowyRejestr, &noweDane});
    if (zamiana == platform::Replacement::Failed) return;
    poZapisieRejestru(wszystkie);
    if (zamiana == platform::Replacement::MarkerLeft)
        platform::ShowReplacementNoteLeft(QStringLiteral("Czujnik został zapisany"));
}

void TForm1::Button3Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0 || !rejestrDoZmiany()) return;
    if (!platform::AskYesNo(QStringLiteral("Usunąć czujnik?"), QStringLiteral("Ostrzeżenie"))) return;
    // Checks refer to gauges by their row, so the renumbered checks and the
    // register without the gauge must never be seen one without the other:
    // both are prepared whole, then put in place together, with the gauge's
    // certificate data when it has any. The checks go first: if they cannot
    // be rewritten, the gauge stays.
    platform::AtomicWriter noweSprawdzenia(SciezkaBazySprawdzen(), platform::AtomicWriter::Checksummed::Yes);
    if (!PrzygotujPrzepisanie(filtrUsunCzujnik(wiersz), noweSprawdzenia)) return;
    std::vector<czujnikRecord> pozostale = czujniki();
    const QString nrEwidencyjny = pozostale[wiersz].nrEwidencyjny;
    pozostale.erase(pozostale.begin() + wiersz);
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(pozostale, nowyRejestr)) return;
    std::vector<platform::AtomicWriter*> pliki = {&noweSprawdzenia, &nowyRejestr};
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    std::vector<reports::DaneSwiadectwa> dane;
    if (daneCzujnikaDoZmiany(nrEwidencyjny, pozostale, -1, dane)) {
        dane.erase(
            std::remove_if(dane.begin(), dane.end(),
                           [&](const reports::DaneSwiadectwa& d) { return d.klucz.nrEwidencyjny == nrEwidencyjny; }),
            dane.end());
        if (!reports::przygotujDaneSwiadectw(dane, noweDane)) return;
        pliki.push_back(&noweDane);
    }
    const platform::Replacement zamiana = platform::replaceTogetherOrSay(pliki);
    if (zamiana == platform::Replacement::Failed) return;
    ListView1->removeRow(wiersz);
    poZapisieRejestru(pozostale);
    ListView2->clearRows();
    if (zamiana == platform::Replacement::MarkerLeft)
        platform::ShowReplacementNoteLeft(QStringLiteral("Czujnik został usunięty"));
}
