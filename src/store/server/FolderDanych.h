#pragma once
// A data folder's files of what the lab server keeps (czujniki.tvr,
// sprawdze.tvr, swiadect.tvr, niepewn.tvr, danesw.tvr, zmienne.tvr), read
// with the program's own readers and written with its own formats.
//
// A folder is read only when it can be given back byte for byte: each file
// there is read whole and must be exactly what the program would write for
// what was read (else the file and its first differing line are named);
// each check must refer to a gauge of the register. A missing file is
// fine: the server then holds nothing of its kind, and an export writes no
// such file. The folder's lock (blokada.lck) is held while it is read or
// written, so a program cannot start on it meanwhile; one running there
// already is waited for by no one: the folder is refused.

#include "records/RekordySprawdzen.h"
#include "register/BazaCzujnikow.h"
#include "reports/DaneSwiadectwa.h"
#include "reports/Niepewnosc.h"
#include "reports/TrescSwiadectwa.h"
#include "store/server/KolumnySql.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace platform {
class AtomicWriter;
}

namespace serwer {

inline constexpr char kPlikSprawdzen[] = "sprawdze.tvr";
// The files, in the order they are read and named in messages.
extern const char* const kPlikiDanych[6];

// What a folder holds of the lab's data, but for the checks, which are
// streamed. A file that is not there leaves its part empty (nullopt), and
// has no column line.
struct DaneFolderu {
    std::vector<czujnikRecord> czujniki;
    std::optional<reports::TekstySwiadectwa> teksty;
    int liczbaTekstow = reports::kLiczbaTekstow;  // as many as swiadect.tvr held, the others their samples
    std::optional<reports::BudzetNiepewnosci> budzet;
    std::vector<reports::DaneSwiadectwa> daneSwiadectw;
    std::optional<QString> naglowek;
    LinieKolumn kolumny;  // of each file that was there, as read
};

// Holds a data folder for this tool: its lock taken, no unfinished write of
// the program in it. False with the reason when a program runs on it, or a
// write of the program there waits to be finished by its next start.
class BlokadaFolderu {
public:
    BlokadaFolderu();
    ~BlokadaFolderu();
    // `doZapisu`: the folder will be written, so its lock must be taken; a
    // folder that cannot be written is read without it.
    bool zablokuj(const QString& folder, bool doZapisu, QString& blad);

private:
    std::unique_ptr<QLockFile> blokada_;
};

// Reads a data folder: every file but sprawdze.tvr whole, at once; the
// checks one at a time, each checked as it is read.
class OdczytFolderu {
public:
    explicit OdczytFolderu(const QString& folder);
    ~OdczytFolderu();

    // Reads and checks every file but the checks' records. False with the
    // reason, naming the file (and line).
    bool czytaj(QString& blad);
    const DaneFolderu& dane() const { return dane_; }
    bool saSprawdzenia() const { return sprawdzenia_.has_value(); }

    // The next check in file order; false at the end (with `blad` empty) or
    // at the first check that cannot be given back byte for byte or
    // refers to no gauge (`blad` naming the line). Read after czytaj().
    bool nastepneSprawdzenie(sprawdzenieRecord& sprawdzenie, QString& blad);

private:
    QString sciezka(const char* plik) const;
    bool czytajSurowy(const char* plik, std::optional<QByteArray>& bajty, QString& blad) const;

    QString folder_;
    DaneFolderu dane_;
    std::optional<QByteArray> sprawdzenia_;  // sprawdze.tvr's bytes
    qsizetype pozycja_ = 0;                  // how far they agree with what the program writes
    qsizetype wiersz_ = 0;                   // where the next record line begins
    qsizetype numerWiersza_ = 0;             // the number of the line last read
};

// Writes the files of the lab's data into a folder: each file whole, all of
// them put in place together (the program's replacement of files together:
// a crash leaves the old files or the new ones, which the program's next
// start finishes). Then removes those of the six files whose kind the data
// hold nothing of, so the folder holds what the server holds.
class ZapisFolderu {
public:
    explicit ZapisFolderu(const QString& folder);
    ~ZapisFolderu();

    // The files of `dane` but the checks; `zeSprawdzeniami`: sprawdze.tvr is
    // written too, its records to follow. False with the reason (a text the
    // files cannot hold names its record).
    bool zacznij(const DaneFolderu& dane, bool zeSprawdzeniami, QString& blad);
    // The next check, in storage order; `czujnik` is its gauge's row.
    bool dopiszSprawdzenie(const sprawdzenieRecord& sprawdzenie, QString& blad);
    // Puts everything in place; `usuniete` receives the files removed.
    bool zakoncz(QStringList& usuniete, QString& blad);

private:
    bool nowyPlik(const char* plik, const QByteArray& bajty, QString& blad);

    QString folder_;
    std::vector<std::unique_ptr<platform::AtomicWriter>> pliki_;
    platform::AtomicWriter* sprawdzenia_ = nullptr;
    QByteArray bufor_;
    qint64 liczbaSprawdzen_ = 0;
};

}  // namespace serwer
