#pragma once
// The data folder as the store: the register in czujniki.tvr, the checks in
// sprawdze.tvr, the certificate's texts, budget and data in swiadect.tvr,
// niepewn.tvr and danesw.tvr, the report's header in zmienne.tvr. A gauge is
// its row; the checks refer to it by that row, so deleting a gauge renumbers
// the checks of the gauges after it, in the same step as the register.

#include "store/Magazyn.h"

namespace magazyn {

// danesw.tvr read whole for a command that changes it together with another
// file. A file that is there but cannot be read, or is not of its format,
// refuses the command after saying so: the certificate data would be lost
// or left behind by it.
enum class DaneSwiadectwDoZmiany { BrakPliku, Wczytane, Odmowa };
DaneSwiadectwDoZmiany daneSwiadectwDoZmiany(std::vector<reports::DaneSwiadectwa>& linie);

class MagazynFolderu : public Magazyn {
public:
    QString opis() const override { return QString(); }

    rejestr::WynikOdczytu wczytajRejestr(std::vector<Czujnik>& czujniki) override;
    bool dodajCzujnik(const std::vector<Czujnik>& rejestr, const czujnikRecord& nowy, KluczCzujnika& klucz) override;
    ZapisCzujnika zmienCzujnik(const std::vector<Czujnik>& rejestr, int wiersz, const czujnikRecord& nowy,
                               KluczCzujnika& klucz) override;
    bool usunCzujnik(const std::vector<Czujnik>& rejestr, int wiersz) override;
    bool wczytajCzujnik(const std::vector<Czujnik>& rejestr, int wiersz, Czujnik& czujnik) override;

    bool sprawdzeniaDoDopisania() override;
    bool listaSprawdzen(const std::vector<Czujnik>& rejestr, int wiersz, std::vector<Sprawdzenie>& lista) override;
    bool wczytajSprawdzenie(const std::vector<Czujnik>& rejestr, int wiersz, const Sprawdzenie& ktore,
                            std::optional<sprawdzenieRecord>& sprawdzenie) override;
    ZapisSprawdzenia zapiszSprawdzenie(const std::vector<Czujnik>& rejestr, int wiersz,
                                       const sprawdzenieRecord& sprawdzenie, Sprawdzenie& zapisane) override;
    bool usunSprawdzenie(const std::vector<Czujnik>& rejestr, int wiersz, const std::vector<Sprawdzenie>& lista,
                         int ktore) override;

    reports::OdczytSwiadectwa wczytajTrescSwiadectwa(reports::TekstySwiadectwa& teksty) override;
    bool zapiszTrescSwiadectwa(const reports::TekstySwiadectwa& teksty) override;
    reports::OdczytBudzetu wczytajBudzet(reports::BudzetNiepewnosci& budzet) override;
    bool zapiszBudzet(const reports::BudzetNiepewnosci& budzet) override;
    reports::OdczytDanychSwiadectw daneSwiadectwa(const reports::KluczSwiadectwa& klucz,
                                                  std::optional<reports::DaneSwiadectwa>& dane) override;
    bool zapiszDaneSwiadectwa(const reports::DaneSwiadectwa& dane) override;
    bool czytajNaglowek(QString& naglowek) override;
};

}  // namespace magazyn
