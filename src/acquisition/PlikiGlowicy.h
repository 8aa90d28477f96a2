#pragma once
// The two small data files of the micrometer head: ustawien.tvr (the head's
// description and its serial port) and offsety.tvr (where the reading lies in
// the head's data frame). Both are a header line, a column line and one data
// line of ";"-terminated fields. (The head's port itself is the global
// `glowica`, in Serial.h.)

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace plikiGlowicy {

inline constexpr char kPlikUstawien[] = "ustawien.tvr";
inline constexpr char kNaglowekUstawien[] = "[Baza ustawien]";
inline constexpr char kPlikOffsetow[] = "offsety.tvr";
inline constexpr char kNaglowekOffsetow[] = "[Baza danych offsetow]";

// The fields of a data line, each up to its ";"; a last piece without its
// ";" runs to the line's end. Nothing beyond the line is ever read.
std::vector<QByteArray> polaLinii(const QByteArray& linia);

// What reading one of these files came to.
struct LiniaDanych {
    enum class Stan {
        Wczytano,     // header right, data line read
        BrakPliku,    // cannot be opened, or a read error
        ZlyNaglowek,  // header wrong; the lines after it were read all the same
        BrakDanych,   // the file ends after the column line
    };
    Stan stan = Stan::BrakPliku;
    // BrakPliku for a file that is there but cannot be opened or read through;
    // such a file must not be written over from what was (not) read.
    bool nieodczytany = false;
    bool jestLinia = false;  // a data line was read (also under a wrong header)
    QByteArray linia;
};
// Reads the header line, skips the column line and reads the data line.
LiniaDanych czytajLinieDanych(const QString& sciezka, const char* naglowek);
// Shows the message of a file `plik` that cannot be opened or has a wrong
// header, as every data file reports them; true when a data line was read.
bool zglosStan(const LiniaDanych& l, const char* plik);

// Where the reading lies in the head's frame; the defaults stand for what
// offsety.tvr does not give.
struct UkladRamki {
    int start = 4;    // the reading's first character, counted from 1
    int dlugosc = 1;  // characters of the reading
    int prog = 5;     // a frame is read only when more than this many bytes wait
    int zapas1 = 4;   // kept, never used
    int zapas2 = 10;
    int zapas3 = 3;
};
// The layout of a data line: its six fields in order; a field that is not a
// whole number keeps the defaults for itself and the fields after it.
UkladRamki ukladZLinii(const QByteArray& linia);
// offsety.tvr of the data folder as the measurement dialog reads it at every
// opening: the defaults, then what the file gives. A missing file or a wrong
// header shows its message; a wrong header does not stop the reading.
UkladRamki WczytajUkladRamki();

// The measurement dialog takes at most this many bytes from the head's port
// at one tick; a longer frame leaves its tail to be taken as the next frame.
inline constexpr int kNajdluzszaRamka = 128;

// A value in the gauge's unit ("mm" or "cal") to its smallest step, with a
// point: 0.012 or 0.01200.
QString tekstWartosci(double wartosc, const QString& jednostka);
// The deviation that a head's frame gives for a point of the nominal value,
// in the gauge's smallest unit: the nominal value minus the reading, rounded
// to 0,001 (mm) or 0,00001 (cal). Throws platform::EConvertError naming the
// frame when its field holds no number.
int odchylkaZRamki(const QByteArray& ramka, const UkladRamki& uklad, double nominalna, const QString& jednostka);

// The serial port the head is on: the port and speed texts of the settings
// data line (see PlikUstawien.h), both whole numbers.
struct UstawieniaPortu {
    bool skonfigurowany = false;
    int port = 0;
    int predkosc = 0;
};
UstawieniaPortu portZLinii(const QByteArray& linia);
// ustawien.tvr of the data folder as the measurement dialog reads it: a
// missing file or a wrong header shows its message; a wrong header does not
// stop the reading; no data line, or a port or speed that is not a whole
// number, leaves the port not configured.
UstawieniaPortu WczytajUstawieniaPortu();

}  // namespace plikiGlowicy
