// The certificate's texts, budget and data, and the report's header, on the
// lab server: each written as one transaction, read when a page needs it.

#include "platform/Dialogs.h"
#include "store/server/BudzetSql.h"
#include "store/server/DaneSwiadectwSql.h"
#include "store/server/MagazynSerwera.h"
#include "store/server/NaglowekSql.h"
#include "store/server/TekstySwiadectwaSql.h"

namespace serwer {

namespace {
// What the server does not hold yet is said as the folder says a file it lacks.
void brakNaSerwerze(const char* czego) {
    platform::ShowWarning(
        QStringLiteral("Na serwerze laboratorium nie zapisano jeszcze %1.").arg(QString::fromUtf8(czego)));
}
}  // namespace

reports::OdczytSwiadectwa MagazynSerwera::wczytajTrescSwiadectwa(reports::TekstySwiadectwa& teksty) {
    if (!gotowe()) return reports::OdczytSwiadectwa::Nieodczytany;
    std::optional<reports::TekstySwiadectwa> wczytane;
    QString blad;
    if (!wczytajTekstySwiadectwa(db_, wczytane, blad)) {
        zglos(blad);
        return reports::OdczytSwiadectwa::Nieodczytany;
    }
    if (!wczytane) {
        brakNaSerwerze("tekstów świadectwa");
        return reports::OdczytSwiadectwa::BrakPliku;
    }
    teksty = *wczytane;
    return reports::OdczytSwiadectwa::Wczytano;
}

bool MagazynSerwera::zapiszTrescSwiadectwa(const reports::TekstySwiadectwa& teksty) {
    if (!gotowe()) return false;
    QString blad;
    if (!zapiszTekstySwiadectwa(db_, teksty, blad)) {
        zglos(blad);
        return false;
    }
    return true;
}

reports::OdczytBudzetu MagazynSerwera::wczytajBudzet(reports::BudzetNiepewnosci& budzet) {
    if (!gotowe()) return reports::OdczytBudzetu::Nieodczytany;
    std::optional<reports::BudzetNiepewnosci> wczytany;
    QString blad;
    if (!serwer::wczytajBudzet(db_, wczytany, blad)) {
        zglos(blad);
        return reports::OdczytBudzetu::Nieodczytany;
    }
    if (!wczytany) {
        brakNaSerwerze("budżetu niepewności");
        return reports::OdczytBudzetu::BrakPliku;
    }
    budzet = *wczytany;
    return reports::OdczytBudzetu::Wczytano;
}

bool MagazynSerwera::zapiszBudzet(const reports::BudzetNiepewnosci& budzet) {
    if (!gotowe()) return false;
    QString blad;
    if (!serwer::zapiszBudzet(db_, budzet, blad)) {
        zglos(blad);
        return false;
    }
    return true;
}

reports::OdczytDanychSwiadectw MagazynSerwera::daneSwiadectwa(const reports::KluczSwiadectwa& klucz,
                                                              std::optional<reports::DaneSwiadectwa>& dane) {
    dane.reset();
    // The page says itself what a failure means for it; a lost connection
    // is made again later, without a message.
    if (!polaczPonownie()) return reports::OdczytDanychSwiadectw::Nieodczytany;
    QString blad;
    if (!wczytajDaneSwiadectwa(db_, klucz, dane, blad)) {
        utracone();
        return reports::OdczytDanychSwiadectw::Nieodczytany;
    }
    return reports::OdczytDanychSwiadectw::Wczytano;
}

bool MagazynSerwera::zapiszDaneSwiadectwa(const reports::DaneSwiadectwa& dane) {
    if (!gotowe()) return false;
    QString blad;
    if (!serwer::zapiszDaneSwiadectwa(db_, dane, blad)) {
        zglos(blad);
        return false;
    }
    return true;
}

bool MagazynSerwera::czytajNaglowek(QString& naglowek) {
    if (!polaczPonownie()) return false;
    std::optional<QString> wczytany;
    QString blad;
    if (!wczytajNaglowek(db_, wczytany, blad)) {
        utracone();
        return false;
    }
    if (!wczytany) return false;
    naglowek = *wczytany;
    return true;
}

}  // namespace serwer
