#pragma once
// The checks on the server (tarvena.sprawdzenia): each refers to its gauge's
// identity, is kept in the storage order the server gives, and has a UUID
// of its own. There may be a great many, so they are sent and read as a
// stream, never held all at once.

#include "records/RekordySprawdzen.h"

#include <QSqlDatabase>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

namespace serwer {

class WstawianieWierszy;

// Checks sent many to a statement, in the order given, which becomes their
// storage order. Within the caller's transaction.
class WstawianieSprawdzen {
public:
    explicit WstawianieSprawdzen(QSqlDatabase& db);
    ~WstawianieSprawdzen();
    // The check of the gauge `idCzujnika`; its gauge number (the row) is not
    // stored. Deviations must be whole numbers that fit 32 bits.
    bool dodaj(qint64 idCzujnika, const sprawdzenieRecord& sprawdzenie, QString& blad);
    // Sends what is left and sets the storage order after the last check.
    bool zakoncz(QString& blad);
    qint64 wstawione() const { return liczba_; }

private:
    QSqlDatabase db_;
    std::unique_ptr<WstawianieWierszy> wiersze_;
    qint64 liczba_ = 0;
};

// Whether a deviation can be stored: a whole number within 32 bits.
bool odchylkaDoZapisu(double odchylka);

// Hands every check to `naSprawdzeniu` in storage order, with its gauge's
// identity (the record's gauge number is left 0). A false from it stops the
// reading with its `blad`.
using NaSprawdzeniu = std::function<bool(qint64 idCzujnika, const sprawdzenieRecord& sprawdzenie, QString& blad)>;
bool wczytajSprawdzenia(QSqlDatabase& db, const NaSprawdzeniu& naSprawdzeniu, QString& blad);

// What became of a check sent to the server.
enum class ZapisSprawdzenia {
    Zapisane,         // stored now
    JuzZapisane,      // a check of this UUID was stored before: a retry
    CzujnikUsuniety,  // its gauge was deleted meanwhile: the check is not stored and must be kept
    Blad,             // refused or not sent: `blad` says why
};

// Stores one check of the gauge `idCzujnika` under its `uuid`, in one
// transaction, at the end of the storage order. A repeat of the same UUID
// (after an acknowledgement lost on the way) stores nothing more and gives
// the stored check's identity in `idSprawdzenia`. `nrEwidencyjny`, when
// known, names the gauge should it be gone.
ZapisSprawdzenia zapiszSprawdzenie(QSqlDatabase& db, qint64 idCzujnika, const QString& nrEwidencyjny, const QUuid& uuid,
                                   const sprawdzenieRecord& sprawdzenie, qint64& idSprawdzenia, QString& blad);

// A line of a gauge's check list, with the check's identity.
struct SprawdzenieNaLiscie {
    qint64 id = 0;
    PozycjaSprawdzenia pozycja;
};

// The checks of the gauge `idCzujnika` in storage order.
bool listaSprawdzen(QSqlDatabase& db, qint64 idCzujnika, std::vector<SprawdzenieNaLiscie>& lista, QString& blad);

// One check whole, with its gauge's identity (the record's gauge number is
// left 0). False with the reason, also when it is no longer there.
bool wczytajSprawdzenie(QSqlDatabase& db, qint64 idSprawdzenia, sprawdzenieRecord& sprawdzenie, qint64& idCzujnika,
                        QString& blad);

// Deletes one check, with the data of its certificate unless they may be
// another check's (same gauge, document number, date and checker) or
// another gauge's of the same registration number, in one transaction.
// Only a manager may: the server refuses anyone else. False with the
// reason, also when it was gone already.
bool usunSprawdzenie(QSqlDatabase& db, qint64 idSprawdzenia, QString& blad);

}  // namespace serwer
