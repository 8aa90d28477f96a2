/*
 * Shows the message for a failed read (cannot open for BrakPliku and Nieodczytany, bad format for
 * ZlyFormat, nothing for Wczytano) and returns the result unchanged for the caller.
 */
#include "reports/OdczytPliku.h"

#include "platform/Dialogs.h"

namespace reports {

OdczytPliku zglosOdczyt(OdczytPliku wynik, const char* plik) {
    switch (wynik) {
        case OdczytPliku::Wczytano:
            break;
        case OdczytPliku::BrakPliku:
        case OdczytPliku::Nieodczytany:
            platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(plik));
            break;
        case OdczytPliku::ZlyFormat:
            platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku ") + QLatin1String(plik));
            break;
    }
    return wynik;
}

}  // namespace reports
