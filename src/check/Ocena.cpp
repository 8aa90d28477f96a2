#include "check/Ocena.h"

#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Grids.h"
#include "platform/Look.h"

#include <QLabel>
#include <QPalette>

namespace {

// Requirements 1 to 6: whole numbers, held against Wyniki[0] to Wyniki[5].
QString czujnikRecord::*const kWymaganiaWynikow[6] = {
    &czujnikRecord::histereza, &czujnikRecord::bladPelnyZakres, &czujnikRecord::blad2Obr,
    &czujnikRecord::blad1Obr,  &czujnikRecord::blad05Obr,       &czujnikRecord::blad01Obr,
};

}  // namespace

bool wymaganieWlaczone(const QString& czekboksy, int k) { return platform::CharAt(czekboksy, k) == QLatin1Char('1'); }

bool spelniaWymagania(const czujnikRecord& czujnik, const TWyniki& wyniki, const TParametry& parametry) {
    // No early return: every enabled requirement is converted, so a bad text
    // is reported even when an earlier requirement has already failed.
    bool spelnia = true;
    for (int k = 1; k <= 6; ++k)
        if (wymaganieWlaczone(czujnik.czekboksy, k) &&
            wyniki[k - 1] > platform::StrToInt(czujnik.*kWymaganiaWynikow[k - 1]))
            spelnia = false;
    for (const WymaganieParametru& w : kWymaganiaParametrow) {
        if (!wymaganieWlaczone(czujnik.czekboksy, w.znak)) continue;
        const double wartosc = platform::StrToFloat(parametry[w.parametr]);
        if (w.dolna && wartosc < platform::StrToFloat(czujnik.*w.dolna)) spelnia = false;
        if (wartosc > platform::StrToFloat(czujnik.*w.gorna)) spelnia = false;
    }
    return spelnia;
}

bool parametrCzytelny(const QString& tekst) {
    if (tekst == QLatin1String("-")) return true;
    try {
        platform::StrToFloat(tekst);
        return true;
    } catch (const platform::EConvertError&) {
        return false;
    }
}

QString nieczytelnyParametr(const QString& nazwaPola, const QString& tekst) {
    return QStringLiteral(
               "Pole \"%1\" zawiera \"%2\". Wpisz liczbę z przecinkiem dziesiętnym (np. 0,5) "
               "albo \"-\", gdy parametru nie mierzono.")
        .arg(nazwaPola, tekst);
}

namespace {

enum class Werdykt { Tak, Nie, Brak };

void pokazWerdykt(QLabel* panel, Werdykt w) {
    static const QString kNapisy[] = {QStringLiteral("Wynik sprawdzenia: TAK"),
                                      QStringLiteral("Wynik sprawdzenia: NIE"), QStringLiteral("Wynik sprawdzenia: ?")};
    const QColor kolory[] = {platform::clLime, platform::clRed, platform::clSilver};
    panel->setText(kNapisy[int(w)]);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kolory[int(w)]);
    panel->setPalette(p);
}

}  // namespace

void pokazBrakWerdyktu(QLabel* panel) { pokazWerdykt(panel, Werdykt::Brak); }

void TForm1::OcenSprawdzenie() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0) {
        // The figures on show may have changed: without the gauge they have no verdict.
        pokazWerdykt(Panel1, Werdykt::Brak);
        return;
    }
    OcenSprawdzenie(czujnikWiersza(wiersz));
}

void TForm1::OcenSprawdzenie(const czujnikRecord& czujnik) {
    bool spelnia = false;
    try {
        spelnia = spelniaWymagania(czujnik, Wyniki, Parametry);
    } catch (...) {
        // The previous check's verdict must not stand for this one; the
        // message still says which text could not be read.
        pokazWerdykt(Panel1, Werdykt::Brak);
        throw;
    }
    pokazWerdykt(Panel1, spelnia ? Werdykt::Tak : Werdykt::Nie);
}
