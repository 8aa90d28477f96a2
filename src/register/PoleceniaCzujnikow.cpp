// The main window's gauge commands: new, edit and delete. Each works on the
// gauge list, lets the user type in the gauge dialog, and has the store in
// use take the change before the list shows it: the list always shows what
// the store holds.

#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "register/Unit2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <array>

namespace {
// Unlocks the dialog's scale fields when the edit command ends, whatever way.
struct OdblokujPolaSkali {
    ~OdblokujPolaSkali() { Form2->ZablokujPolaSkali(false); }
};

// Fills the gauge dialog with a gauge to edit. Every flag is read before the
// dialog changes: a czekboksy too short stops the command with the dialog
// still holding what it held, which is what the next new gauge starts from.
void pokazDoEdycji(czujnikRecord czujnik) {
    std::array<bool, 11> zaznaczone;
    for (int k = 1; k <= 11; ++k) zaznaczone[k - 1] = platform::CharAt(czujnik.czekboksy, k) != u'0';
    czujnik.czekboksy = Form2->czekboksy;  // the dialog's own string is rebuilt by "Zapisz"
    Form2->UstawDane(czujnik);
    for (int k = 1; k <= 11; ++k) Form2->checkBox(k)->setChecked(zaznaczone[k - 1]);
}
}  // namespace

void TForm1::Button1Click() {
    if (!rejestrDoZmiany()) return;
    // The dialog shows what it holds: the last gauge written or last typed.
    if (platform::runModal(*Form2) != platform::mrOk) return;
    const czujnikRecord nowy = Form2->Dane();
    std::vector<magazyn::Czujnik> wszystkie = rejestr();
    magazyn::KluczCzujnika klucz;
    // A gauge the store did not take never shows: a check stored for it
    // would go to a gauge the register does not have.
    if (!magazyn::biezacy().dodajCzujnik(wszystkie, nowy, klucz)) return;
    dodajCzujnik(nowy, klucz);
    wszystkie.push_back({nowy, klucz});
    poZapisieRejestru(wszystkie);
}

void TForm1::Button2Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0 || !rejestrDoZmiany()) return;
    std::vector<magazyn::Czujnik> wszystkie = rejestr();
    // A gauge with stored checks keeps its scale: the checks were made on it.
    const OdblokujPolaSkali odblokuj;
    if (ListView2->rowCount() > 0) Form2->ZablokujPolaSkali(true);
    pokazDoEdycji(wszystkie[size_t(wiersz)].dane);
    for (;;) {
        if (platform::runModal(*Form2) != platform::mrOk) return;
        czujnikRecord nowy = Form2->Dane();
        // Fields the register holds beyond the gauge's own go on with it.
        nowy.nadmiar = wszystkie[size_t(wiersz)].dane.nadmiar;
        magazyn::KluczCzujnika klucz;
        const magazyn::ZapisCzujnika zapis = magazyn::biezacy().zmienCzujnik(wszystkie, wiersz, nowy, klucz);
        if (zapis == magazyn::ZapisCzujnika::Odmowa) return;
        if (zapis == magazyn::ZapisCzujnika::Zapisany) {
            zmienCzujnik(wiersz, nowy);
            ustawKluczWiersza(wiersz, klucz);
            wszystkie[size_t(wiersz)] = {nowy, klucz};
            poZapisieRejestru(wszystkie);
            return;
        }
        // Another bench saved the gauge first and the store has said who and
        // when: the row shows their values, and the dialog comes back with
        // what this operator typed, to be saved over them or given up.
        magazyn::Czujnik obecny;
        if (!magazyn::biezacy().wczytajCzujnik(wszystkie, wiersz, obecny)) return;
        wszystkie[size_t(wiersz)] = obecny;
        zmienCzujnik(wiersz, obecny.dane);
        ustawKluczWiersza(wiersz, obecny.klucz);
    }
}

void TForm1::Button3Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0 || !rejestrDoZmiany()) return;
    if (!platform::AskYesNo(QStringLiteral("Usunąć czujnik?"), QStringLiteral("Ostrzeżenie"))) return;
    std::vector<magazyn::Czujnik> wszystkie = rejestr();
    if (!magazyn::biezacy().usunCzujnik(wszystkie, wiersz)) return;
    wszystkie.erase(wszystkie.begin() + wiersz);
    ListView1->removeRow(wiersz);
    poZapisieRejestru(wszystkie);
    ListView2->clearRows();
}
