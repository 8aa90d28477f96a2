#pragma once
// The frames the head simulator sends: one reading placed where offsety.tvr
// says the program looks for it.

#include "acquisition/PlikiGlowicy.h"

#include <QByteArray>
#include <QString>

namespace symulatorGlowicy {

// What a head puts before its reading; cut or padded with blanks to fit.
inline constexpr char kPrefiksKanalu[] = "01A";

// Why the program could never take a reading in this layout; empty when it can.
QString bladUkladu(const plikiGlowicy::UkladRamki& uklad);

// The reading as the head writes it: blanks around it dropped, a decimal
// comma turned into a point. Empty when the text is not a decimal number
// (an optional sign, digits, at most one separator).
QByteArray odczytGlowicy(const QString& tekst);

struct Ramka {
    QByteArray bajty;  // the whole frame, ending with CR LF
    QString blad;      // why no frame was made; empty when it was
};
// The prefix up to the reading's first character, the reading right-aligned
// in its field, blanks until the frame is longer than the threshold, CR LF.
Ramka ramkaOdczytu(const plikiGlowicy::UkladRamki& uklad, const QString& tekst);

// The frame as it can be shown on a terminal: CR, LF and other control bytes escaped.
QString pokazRamke(const QByteArray& ramka);

}  // namespace symulatorGlowicy
