#pragma once
// The check database sprawdze.tvr in the data folder: every stored check of
// every gauge, one record a line, oldest first (the records themselves in
// RekordySprawdzen.h). The file is only ever appended to, or rewritten whole.
//
// Every operation returns true when it completed, whatever it found; false
// means it failed and has already shown its message ("Nie można otworzyć
// pliku sprawdze.tvr" for a file that cannot be opened or read through,
// "Nieprawidlowy format pliku sprawdze.tvr" for a wrong header line), and the
// file is unchanged. A record field that should be an integer and is not
// throws platform::EConvertError naming the text; the file stays unchanged
// and the caller's state stays as it was (the caller's guard shows it).

#include "records/RekordySprawdzen.h"

#include <optional>
#include <vector>

namespace platform {
class AtomicWriter;
}

// Appends one check at the end of the file, whole or not at all. A missing or
// empty file is first given the header line and the column line. A text that
// the file cannot hold is refused with the warning naming its field, before
// anything is written. A deviation that is not a finite number throws
// platform::Exception before anything is written.
bool DopiszSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy,
                       const TOdchylki& odchylki, const TParametry& parametry, const TWyniki& wyniki);

// Whether a check can be appended: the file is missing or empty (it will be
// started afresh), or it is there with the database's header line. False
// after the message otherwise ("Nie można otworzyć pliku sprawdze.tvr",
// "Nieprawidlowy format pliku sprawdze.tvr"): a check appended to a file of
// another format would be stored where no list ever shows it, so a check is
// refused before the operator measures anything.
bool BazaSprawdzenDoDopisania();

// The document number, date and checker of every check of the gauge, in file
// order; an empty list when the gauge has none.
bool WczytajListeSprawdzen(int czujnik, std::vector<PozycjaSprawdzenia>& lista);

// The last check in file order of the gauge whose document number, date and
// checker equal the given texts (compared joined with ";", exactly), or
// std::nullopt when there is none. A matching record that does not parse
// throws, so only a complete record ever replaces the check on show.
bool WczytajSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy,
                        std::optional<sprawdzenieRecord>& znalezione);

// Rewrites the file, dropping or renumbering records as the filter says;
// every other line stays byte for byte, empty lines are left out. tmp.tvr
// receives the same bytes and stays on disk; sprawdze.tvr is replaced whole
// in one step.
bool PrzepiszBazeSprawdzen(const FiltrPrzepisania& filtr);

// The same rewrite, written but not put in place: the new version waits
// complete in `nowa` (made for sprawdze.tvr) until the caller puts it in place
// together with another file, which syncs them all at once. False after the
// message, with nothing prepared.
bool PrzygotujPrzepisanie(const FiltrPrzepisania& filtr, platform::AtomicWriter& nowa);

// The path of sprawdze.tvr in the data folder.
QString SciezkaBazySprawdzen();
