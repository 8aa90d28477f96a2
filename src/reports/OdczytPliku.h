#pragma once
// How one of the certificate's small data files (its texts, the uncertainty
// budget, the data of each check) was read: the file is read whole, then
// parsed, and a failure is said the same way for each of them.

#include "platform/TextFiles.h"

#include <QByteArray>
#include <QString>

namespace reports {

enum class OdczytPliku { Wczytano, BrakPliku, ZlyFormat, Nieodczytany };

// BrakPliku or Nieodczytany when the file cannot be read whole; otherwise
// what `parsuj` (QByteArray -> OdczytPliku) makes of its bytes.
template <typename Parsuj>
OdczytPliku czytajCalyPlik(const QString& sciezka, Parsuj&& parsuj) {
    QByteArray bajty;
    switch (platform::readWholeFile(sciezka, bajty)) {
        case platform::WholeFile::Missing:
            return OdczytPliku::BrakPliku;
        case platform::WholeFile::Unreadable:
            return OdczytPliku::Nieodczytany;
        case platform::WholeFile::Read:
            break;
    }
    return parsuj(bajty);
}

// Shows "Nie można otworzyć pliku <plik>" for a file that could not be
// read and "Nieprawidlowy format pliku <plik>" for one that could not be
// parsed; nothing for Wczytano. Returns `wynik`.
OdczytPliku zglosOdczyt(OdczytPliku wynik, const char* plik);

}  // namespace reports
