#pragma once
// The verdict: does the check on show meet the requirements of its gauge?

#include "check/CheckTypes.h"
#include "register/BazaCzujnikow.h"

#include <QString>

// Requirement k (1 to 11) is in force: character k of czekboksy is exactly
// "1". Throws platform::ERangeError for a czekboksy shorter than k characters.
bool wymaganieWlaczone(const QString& czekboksy, int k);

// Requirements 7 to 11: each bounds one parameter of the check from above;
// the force of requirement 9 has a lower bound as well.
struct WymaganieParametru {
    int znak;                       // its character in czekboksy
    int parametr;                   // index into TParametry
    QString czujnikRecord::*dolna;  // nullptr: no lower bound
    QString czujnikRecord::*gorna;
};
inline constexpr WymaganieParametru kWymaganiaParametrow[5] = {
    {7, 4, nullptr, &czujnikRecord::rozrzutWskazan},
    {8, 3, nullptr, &czujnikRecord::zmianaWskazan},
    {9, 0, &czujnikRecord::naciskOd, &czujnikRecord::naciskDo},
    {10, 2, nullptr, &czujnikRecord::histerezaNacisku},
    {11, 1, nullptr, &czujnikRecord::rozrzutNacisku},
};

// True when every requirement that the gauge's czekboksy enables (character k
// exactly "1" for requirement k) is met; a figure or parameter equal to its
// requirement meets it, and requirement 9 is the force window, both bounds
// included. Every enabled requirement is converted and compared, none that is
// not. Throws platform::EConvertError for a text of an enabled requirement or
// parameter that is not a number (requirements 1 to 6 must be whole), and
// platform::ERangeError for a czekboksy shorter than the character it needs.
bool spelniaWymagania(const czujnikRecord& czujnik, const TWyniki& wyniki, const TParametry& parametry);

// A parameter as a check may hold it: a number with a decimal comma, as the
// verdict reads it, or "-" for one not measured.
bool parametrCzytelny(const QString& tekst);

// The warning when a parameter field holds anything else, naming the field.
QString nieczytelnyParametr(const QString& nazwaPola, const QString& tekst);

class QLabel;
// The verdict panel with no verdict: no check on show, or none that can be judged.
void pokazBrakWerdyktu(QLabel* panel);
