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

// What a change of the gauges of one registration number does to danesw.tvr.
enum class DaneCzujnika {
    BezZmian,  // no line is that gauge's alone: the file stays as it is
    DoZmiany,  // `linie` holds the whole file, to be changed and rewritten
    Odmowa,    // the file is there but was not read: the command stops, said
};

// Whether danesw.tvr holds lines of the registration number that are one
// gauge's alone (no gauge of `wszystkie` but the one in row `pominiety` has the
// number), with all its lines then. A file that is there but cannot be read,
// or is not of its format, refuses the command after saying so: a rename
// would lose the gauge's certificate data to it, a deletion leave them behind.
DaneCzujnika daneCzujnikaDoZmiany(const QString& nrEwidencyjny, const std::vector<czujnikRecord>& wszystkie,
                                  int pominiety, std::vector<reports::DaneSwiadectwa>& linie) {
    for (size_t w = 0; w < wszystkie.size(); ++w)
        if (int(w) != pominiety && wszystkie[w].nrEwidencyjny == nrEwidencyjny) return DaneCzujnika::BezZmian;
    std::vector<reports::DaneSwiadectwa> wczytane;
    switch (reports::czytajDaneSwiadectw(reports::sciezkaDanychSwiadectw(), wczytane)) {
        case reports::OdczytDanychSwiadectw::Wczytano:
            break;
        case reports::OdczytDanychSwiadectw::BrakPliku:
            return DaneCzujnika::BezZmian;
        case reports::OdczytDanychSwiadectw::Nieodczytany:
        case reports::OdczytDanychSwiadectw::ZlyFormat:
            platform::ShowCommandRefusedForUnreadFile(QString::fromLatin1(reports::kPlikDanychSwiadectw));
            return DaneCzujnika::Odmowa;
    }
    if (std::none_of(wczytane.begin(), wczytane.end(),
                     [&](const reports::DaneSwiadectwa& d) { return d.klucz.nrEwidencyjny == nrEwidencyjny; }))
        return DaneCzujnika::BezZmian;
    linie = std::move(wczytane);
    return DaneCzujnika::DoZmiany;
}

}  // namespace

void TForm1::Button1Click() {
    if (!rejestrDoZmiany()) return;
    // The dialog shows what it holds: the last gauge written or last typed.
    if (platform::runModal(*Form2) != platform::mrOk) return;
    dodajCzujnik(Form2->Dane());
    // A gauge the file did not take leaves the list too: a check stored for
    // it would go to a row the register does not have.
    if (!ZapiszBazeCzujnikow()) ListView1->removeRow(ListView1->rowCount() - 1);
}

void TForm1::Button2Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0 || !rejestrDoZmiany()) return;
    const czujnikRecord zapisany = czujnikWiersza(wiersz);
    czujnikRecord czujnik = zapisany;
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
    const QString staryNr = zapisany.nrEwidencyjny;
    czujnikRecord nowy = Form2->Dane();
    // Fields the register holds beyond the gauge's own go on with it.
    nowy.nadmiar = zapisany.nadmiar;
    std::vector<czujnikRecord> wszystkie = czujniki();
    wszystkie[size_t(wiersz)] = nowy;
    std::vector<reports::DaneSwiadectwa> dane;
    const DaneCzujnika doZmiany =
        nowy.nrEwidencyjny == staryNr ? DaneCzujnika::BezZmian : daneCzujnikaDoZmiany(staryNr, wszystkie, wiersz, dane);
    if (doZmiany == DaneCzujnika::Odmowa) return;
    zmienCzujnik(wiersz, nowy);
    // The row shows what the file holds: the edit is taken back when it was not stored.
    const auto cofnij = [&] { zmienCzujnik(wiersz, zapisany); };
    if (doZmiany == DaneCzujnika::BezZmian) {
        if (!ZapiszBazeCzujnikow()) cofnij();
        return;
    }
    // The certificate data of the gauge's checks follow its registration
    // number, in the same step as the register, or they would be lost to it.
    for (reports::DaneSwiadectwa& d : dane)
        if (d.klucz.nrEwidencyjny == staryNr) d.klucz.nrEwidencyjny = nowy.nrEwidencyjny;
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(wszystkie, nowyRejestr) || !reports::przygotujDaneSwiadectw(dane, noweDane)) {
        cofnij();
        return;
    }
    const platform::Replacement zamiana = platform::replaceTogetherOrSay({&nowyRejestr, &noweDane});
    if (zamiana == platform::Replacement::Failed) {
        cofnij();
        return;
    }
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
    std::vector<czujnikRecord> pozostale = czujniki();
    const QString nrEwidencyjny = pozostale[wiersz].nrEwidencyjny;
    pozostale.erase(pozostale.begin() + wiersz);
    // Before anything is written, tmp.tvr included.
    std::vector<reports::DaneSwiadectwa> dane;
    const DaneCzujnika doZmiany = daneCzujnikaDoZmiany(nrEwidencyjny, pozostale, -1, dane);
    if (doZmiany == DaneCzujnika::Odmowa) return;
    platform::AtomicWriter noweSprawdzenia(SciezkaBazySprawdzen(), platform::AtomicWriter::Checksummed::Yes);
    if (!PrzygotujPrzepisanie(filtrUsunCzujnik(wiersz), noweSprawdzenia)) return;
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(pozostale, nowyRejestr)) return;
    std::vector<platform::AtomicWriter*> pliki = {&noweSprawdzenia, &nowyRejestr};
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    if (doZmiany == DaneCzujnika::DoZmiany) {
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
