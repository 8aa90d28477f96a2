#pragma once
// The bench's checks waiting for the lab server: a check measured while the
// server could not be reached is kept in kolejka.tvr in the data folder,
// crash-safe, and stored on the server once, exactly once, when it is back.
//
// The file, Windows-1250, CR LF (a reader takes LF alone too):
//   [Kolejka sprawdzen]
//   <UUID>;<gauge's identity on the server>;<registration number>;<record>
//   ...
// one check a line, oldest first, every line ended by a line end. <record>
// is the check exactly as a record line of sprawdze.tvr (its gauge number
// is the gauge's row on the bench, which the server does not keep). A line
// that cannot be read is never dropped: it stays in the file and is
// reported.

#include "records/RekordySprawdzen.h"
#include "reports/OdczytPliku.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace serwer {

inline constexpr char kPlikKolejki[] = "kolejka.tvr";
inline constexpr char kNaglowekKolejki[] = "[Kolejka sprawdzen]";

// A check waiting for the server.
struct CzekajaceSprawdzenie {
    QUuid uuid;             // the check's own, which makes a repeated store harmless
    qint64 idCzujnika = 0;  // its gauge's identity on the server
    QString nrEwidencyjny;  // its gauge's registration number, for messages
    sprawdzenieRecord sprawdzenie;
};

// One line of the file as read: the check, or nothing when the line cannot
// be read; with its bytes, which a rewrite keeps as they were.
struct PozycjaKolejki {
    int wiersz = 0;    // the line's number in the file, from 1
    QByteArray linia;  // without its line end
    std::optional<CzekajaceSprawdzenie> sprawdzenie;
    QString powod;  // why it cannot be read
};

// ---- bytes

// One line without its line end; false with the reason (a text the file
// cannot hold, a deviation that is no number).
bool liniaKolejki(const CzekajaceSprawdzenie& c, QByteArray& linia, QString& blad);
// The check of a line; nullopt with the reason when the line is not one.
std::optional<CzekajaceSprawdzenie> czytajLinieKolejki(QByteArrayView linia, QString& powod);
// The whole file of these lines' bytes (as read or made), each ended by CR LF.
QByteArray formatujKolejke(const std::vector<QByteArray>& linie);
// ZlyFormat for another header; every other line becomes a position,
// readable or not (empty lines, holding nothing, are passed over).
reports::OdczytPliku parsujKolejke(const QByteArray& plik, std::vector<PozycjaKolejki>& pozycje);

// ---- reading, no window

reports::OdczytPliku czytajKolejke(const QString& sciezka, std::vector<PozycjaKolejki>& pozycje);
// The data folder's kolejka.tvr.
QString sciezkaKolejki();
// "Wiersz 3 pliku kolejka.tvr jest nieczytelny (...): zostaje w pliku."
QString opisNieczytelnej(const PozycjaKolejki& p);

// ---- operations, no window: failures in Polish in `blad`

// Appends the check at the end of the data folder's kolejka.tvr (made when
// missing), whole or not at all: a crash in the middle leaves the earlier
// checks readable, and the next start takes the torn line back. False with
// the reason and the file as it was.
bool dopiszDoKolejki(const CzekajaceSprawdzenie& c, QString& blad);

// What a sending of the queue came to.
struct WynikWysylki {
    int zapisane = 0;                 // stored, now or before (their acknowledgement lost): gone from the file
    int zostaja = 0;                  // still in the file
    bool polaczenieUtracone = false;  // the sending stopped there
    QStringList powody;               // why what stays stays, and what went wrong, in Polish
};

// Sends each waiting check in order (serwer::zapiszSprawdzenie, under its
// UUID). A check stored leaves the file; one whose gauge was deleted on the
// server, one the server refuses and a line that cannot be read stay and are
// reported; a lost connection stops the sending and leaves the rest. The
// file is rewritten atomically with what stays. False when the file cannot
// be read or rewritten, or while a torn append waits for the next start,
// with the reason in `blad`; `wynik` then says what reached the server all
// the same (sent again, it is not stored twice).
bool wyslijKolejke(QSqlDatabase& db, WynikWysylki& wynik, QString& blad);

}  // namespace serwer
