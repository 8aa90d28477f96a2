#pragma once
// The settings file ustawien.tvr as the settings dialog writes and reads it:
// the micrometer head's description and its serial port, the last six fields
// of the one data line. Bytes and texts only, no windows.

#include <QByteArray>
#include <QString>

#include <array>

namespace plikiGlowicy {

// The six texts, as typed; the port and the speed are stored unchecked, since
// the measurement dialog is the one that has to make numbers of them.
struct UstawieniaGlowicy {
    QString nrFabryczny;      // factory number of the head
    QString nrSwiadectwa;     // number of its calibration certificate
    QString dataWzorcowania;  // date of its calibration, free text
    QString producent;        // producer of the head
    QString port;             // COM port number, 1 for COM1
    QString predkosc;         // transmission speed in bits per second

    bool operator==(const UstawieniaGlowicy& other) const;
    bool operator!=(const UstawieniaGlowicy& other) const { return !(*this == other); }
};

inline constexpr int kLiczbaUstawien = 6;
// The six texts in the order of their fields in the data line.
extern const std::array<QString UstawieniaGlowicy::*, kLiczbaUstawien> kPolaUstawien;
// They follow twelve fields that stand under the requirement names of the
// column line and are always "0".
inline constexpr int kPominietePola = 12;

// The column line as written, in UTF-8 (it goes to the file in Windows-1250).
extern const char* const kKolumnyUstawien;

// The whole file: header, column line, data line, each ended by CR LF.
QByteArray formatujUstawienia(const UstawieniaGlowicy& ustawienia);

// Puts the six texts that a data line holds into `ustawienia`; a hand-edited
// line that ends early fills only the fields it has and leaves the others as
// they were. Returns how many were filled.
int ustawieniaZLinii(const QByteArray& linia, UstawieniaGlowicy& ustawienia);

}  // namespace plikiGlowicy
