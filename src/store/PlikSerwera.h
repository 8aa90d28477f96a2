#pragma once
// serwer.tvr in the bench's data folder: when it is there, the bench keeps
// the laboratory's data on the lab server it names, not in the folder. Only
// the bench's own settings (the head, its port, the offsets, the CSV
// folder) and the checks waiting for the server stay in the folder.
//
// Windows-1250, CR LF (LF alone is read too):
//   [Serwer laboratorium]
//   service=lab            (or host=..., port=..., dbname=..., user=...)
//   sslmode=verify-full    (any further connection parameter of PostgreSQL)
// Empty lines and lines starting with "#" are notes. What the file leaves
// out is taken from libpq's environment (PGSERVICE, PGHOST, ...) and
// pg_service.conf. A password is never in the file: it comes from ~/.pgpass
// (PGPASSFILE) or is asked at start and kept in memory only.

#include "store/Magazyn.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace magazyn {

inline constexpr char kPlikSerwera[] = "serwer.tvr";
inline constexpr char kNaglowekSerwera[] = "[Serwer laboratorium]";

struct UstawieniaSerwera {
    QString host;
    int port = -1;
    QString baza;
    QString uzytkownik;
    QStringList opcje;  // "klucz=wartość", in file order
};

// False with the reason, naming the line, for another header, a line that is
// no "klucz=wartość", a port that is no number, and a password.
bool parsujPlikSerwera(const QByteArray& plik, UstawieniaSerwera& ustawienia, QString& blad);

// A store being opened: connecting to the server has begun, on a thread of
// its own, while the program goes on building its windows.
class Otwieranie {
public:
    virtual ~Otwieranie() = default;
    // Waits for the connection, asks what it must (the password when the
    // server wants one the environment does not give, whether to try an
    // unreachable server again), brings the schema up to this program's
    // version, and gives the store ready; nullptr after saying why, and the
    // program ends without touching any data. Called once, by the thread
    // that made it.
    virtual std::unique_ptr<Magazyn> dokoncz() = 0;
};
// Starts opening the lab server a bench names.
using OtwarcieSerwera = std::function<std::unique_ptr<Otwieranie>(const UstawieniaSerwera& ustawienia)>;
// Set by a program built with the lab server's side.
void ustawOtwarcieSerwera(OtwarcieSerwera otworz);

// At start, after the data folder is taken: reads which store this bench
// keeps its data in: the data folder is put in place at once; for the lab
// server `otwieranie` starts connecting to it. False after saying why when
// the folder names a server that cannot be used (the file unreadable or
// wrong): the program then ends.
bool zacznijWybierac(std::unique_ptr<Otwieranie>& otwieranie);
// Then, once the windows are made: the server's store put in place once it
// is connected. False after saying why when it cannot be (the server not
// reached, the log-in given up, a schema it may not work on): the program
// then ends.
bool dokonczWybor(std::unique_ptr<Otwieranie> otwieranie);
// Both, one after the other.
bool wybierzMagazyn();

}  // namespace magazyn
