#pragma once
// The bench's copy of the register as it last read it from the lab server,
// in its data folder, with the register's state it was read at: a start
// whose server is still at that state shows the copy and reads nothing more
// than the state. Only ever a copy: a missing, torn or older one is passed
// over and the register read from the server.
//
// kopiarej.tvr is the server's own text, in UTF-8 as the server sends it
// (a gauge field typed on another bench may hold any character), line ends
// LF: a first line naming the file, a second "stan=STATE;czujnikow=N;
// suma=CHECKSUM" (the checksum of the rest in hex), then the register's
// lines as CzujnikiSql describes them.

#include "store/server/CzujnikiSql.h"

#include <QString>

namespace serwer {

inline constexpr char kPlikKopiiRejestru[] = "kopiarej.tvr";

QString sciezkaKopiiRejestru();

// False when the copy could not be put in place (the old one, if any,
// stays: its state tells it from the register).
bool zapiszKopieRejestru(const QString& sciezka, const TekstRejestru& rejestr);

// The copy whole and as written, or false.
bool wczytajKopieRejestru(const QString& sciezka, TekstRejestru& rejestr);
// The state the copy says it is of, read from its start alone; empty when
// there is no copy. Only wczytajKopieRejestru tells the copy is whole.
QString stanKopiiRejestru(const QString& sciezka);

}  // namespace serwer
