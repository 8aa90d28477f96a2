#pragma once
// The program's tables on the lab server, in a schema of their own, with
// the version they are at: created by `tarvena-serwer init` and upgraded
// step by step, one transaction for every step taken. A program older than
// the schema refuses to write to it, since it would not know what the newer
// tables and columns must hold.
//
// Who may do what is the server's own rule, through two group roles that
// cannot log in; a person is a login role made a member of one of them:
//   tarvena_operator   reads everything, stores checks, saves the data of
//                      a check's certificate;
//   tarvena_kierownik  the operator's rights, and changes the register, the
//                      certificate texts, the uncertainty budget and the
//                      report header, and deletes gauges and checks.
// The schema and its tables belong to the role that ran init.
//
// Every committed change of the data is told to the benches listening on
// the channel "tarvena" (the notices are described in Schema.cpp), so each
// shows the others' work without a restart.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace serwer {

inline constexpr char kSchemat[] = "tarvena";
// The version this program writes; the steps to it are in Schema.cpp.
inline constexpr int kWersjaSchematu = 4;
inline constexpr char kRolaOperatora[] = "tarvena_operator";
inline constexpr char kRolaKierownika[] = "tarvena_kierownik";

// The version on the server: 0 when the database has no schema of the
// program. False with the reason when it cannot be read.
bool czytajWersjeSchematu(QSqlDatabase& db, int& wersja, QString& blad);

// What init did, for its message.
struct WynikInit {
    int wersjaPrzed = 0;
    int wersjaPo = 0;
    QStringList utworzoneRole;
};

// Creates the schema in an empty database, or upgrades an older one step by
// step; makes the two roles where the cluster lacks them; sets the grants.
// Refuses a database whose text encoding is not UTF8, and a schema newer
// than this program. All or nothing: false with the reason, and the
// database as it was.
bool przygotujSchemat(QSqlDatabase& db, WynikInit& wynik, QString& blad);
// The same, up to an earlier version only: what an older program's init
// made, for trying the upgrade from it.
bool przygotujSchematWWersji(QSqlDatabase& db, int doWersji, WynikInit& wynik, QString& blad);

// Before a command works on the data: the schema must be there and of this
// program's version; an older one is upgraded first (which only its owner
// may do). False with the reason otherwise.
bool uzgodnijSchemat(QSqlDatabase& db, QString& blad);

}  // namespace serwer
