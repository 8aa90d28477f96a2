#pragma once
// The checks on the server (tarvena.sprawdzenia): each refers to its gauge's
// identity, is kept in the storage order the server gives, and has a UUID
// of its own. There may be a great many, so they are sent and read as a
// stream, never held all at once.

#include "records/RekordySprawdzen.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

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

}  // namespace serwer
