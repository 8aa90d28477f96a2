#pragma once
// Where the laboratory's data live: the data folder of this bench (the
// default, its .tvr files) or the lab server that several benches share.
// The commands speak to the one store in use and never to either place
// directly; each operation shows its own messages, and says only whether it
// was done, so a command reads the same whichever store it runs on.
//
// A gauge and a check are handed to the store with how the store knows
// them: in the data folder a gauge is its row and a check is found by its
// texts; on the server each has an identity of its own, and a gauge the
// version of its row, which an edit names so that no bench saves over
// another's change unseen.

#include "records/RekordySprawdzen.h"
#include "register/BazaCzujnikow.h"
#include "reports/DaneSwiadectwa.h"
#include "reports/Niepewnosc.h"
#include "reports/TrescSwiadectwa.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace magazyn {

// How the store knows a gauge; the data folder knows it by its row alone.
struct KluczCzujnika {
    qint64 id = -1;
    int wersja = 0;
};

struct Czujnik {
    czujnikRecord dane;
    KluczCzujnika klucz;
};

// A line of a gauge's check list; the data folder has no identity for it.
struct Sprawdzenie {
    PozycjaSprawdzenia pozycja;
    qint64 id = -1;
};

// What became of a gauge's edit.
enum class ZapisCzujnika {
    Zapisany,
    Odmowa,                  // not stored, said; nothing changed
    ZmienionyWInnymMiejscu,  // another bench changed it first, said: its values are to be read again
};

// What became of a new check.
enum class ZapisSprawdzenia {
    Zapisane,
    Odlozone,  // kept on this bench until the store takes it, said: it is not lost
    Odmowa,    // not stored, said
};

class Magazyn {
public:
    virtual ~Magazyn() = default;

    // For the title bar: which data are in use; empty for the data folder.
    virtual QString opis() const = 0;

    // The register in its order. BladOdczytu and ZlyNaglowek mean the
    // register on show is not what the store holds, and none of the
    // register's commands may write it back.
    virtual rejestr::WynikOdczytu wczytajRejestr(std::vector<Czujnik>& czujniki) = 0;
    // A new gauge at the end of the register `rejestr`; its key in `klucz`.
    virtual bool dodajCzujnik(const std::vector<Czujnik>& rejestr, const czujnikRecord& nowy, KluczCzujnika& klucz) = 0;
    // The gauge in row `wiersz` of `rejestr` saved as `nowy`; its new key in `klucz`.
    virtual ZapisCzujnika zmienCzujnik(const std::vector<Czujnik>& rejestr, int wiersz, const czujnikRecord& nowy,
                                       KluczCzujnika& klucz) = 0;
    // The gauge in row `wiersz` goes, with its checks.
    virtual bool usunCzujnik(const std::vector<Czujnik>& rejestr, int wiersz) = 0;
    // One gauge as the store now holds it, for an edit that must start again
    // from another bench's values; false after saying why (gone, unreadable).
    virtual bool wczytajCzujnik(const std::vector<Czujnik>& rejestr, int wiersz, Czujnik& czujnik) = 0;

    // Whether a new check could be taken now; false after saying why, before
    // the operator measures anything.
    virtual bool sprawdzeniaDoDopisania() = 0;
    // The checks of the gauge in row `wiersz`, in the order stored.
    virtual bool listaSprawdzen(const std::vector<Czujnik>& rejestr, int wiersz, std::vector<Sprawdzenie>& lista) = 0;
    // One check of that gauge whole, or nullopt when it is no longer there.
    virtual bool wczytajSprawdzenie(const std::vector<Czujnik>& rejestr, int wiersz, const Sprawdzenie& ktore,
                                    std::optional<sprawdzenieRecord>& sprawdzenie) = 0;
    // A new check of that gauge (its record's gauge number is the row).
    virtual ZapisSprawdzenia zapiszSprawdzenie(const std::vector<Czujnik>& rejestr, int wiersz,
                                               const sprawdzenieRecord& sprawdzenie, Sprawdzenie& zapisane) = 0;
    // The check `ktore` of the gauge's list `lista` goes, with the data of its
    // certificate when they are its alone.
    virtual bool usunSprawdzenie(const std::vector<Czujnik>& rejestr, int wiersz, const std::vector<Sprawdzenie>& lista,
                                 int ktore) = 0;

    // The certificate's texts and the uncertainty budget: as the data folder's
    // readers, anything but Wczytano after saying so.
    virtual reports::OdczytSwiadectwa wczytajTrescSwiadectwa(reports::TekstySwiadectwa& teksty) = 0;
    virtual bool zapiszTrescSwiadectwa(const reports::TekstySwiadectwa& teksty) = 0;
    virtual reports::OdczytBudzetu wczytajBudzet(reports::BudzetNiepewnosci& budzet) = 0;
    virtual bool zapiszBudzet(const reports::BudzetNiepewnosci& budzet) = 0;
    // The data of one check's certificate, without a message: the caller
    // words what a failure means for its page.
    virtual reports::OdczytDanychSwiadectw daneSwiadectwa(const reports::KluczSwiadectwa& klucz,
                                                          std::optional<reports::DaneSwiadectwa>& dane) = 0;
    virtual bool zapiszDaneSwiadectwa(const reports::DaneSwiadectwa& dane) = 0;
    // The report's header; false, `naglowek` as it was, when it cannot be read.
    virtual bool czytajNaglowek(QString& naglowek) = 0;

    // Called whenever another bench has changed the data; only a store that
    // other benches share ever calls it.
    virtual void naZmianyInnych(std::function<void()> naZmiane) { (void)naZmiane; }
};

// The store in use: the data folder until another is put in its place.
Magazyn& biezacy();
// Puts a store in place for the rest of the run; nullptr puts the data folder back.
void ustaw(std::unique_ptr<Magazyn> magazyn);

}  // namespace magazyn

Q_DECLARE_METATYPE(magazyn::KluczCzujnika)
