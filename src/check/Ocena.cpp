#include "check/Ocena.h"

#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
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

void TForm1::OcenSprawdzenie() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0) return;
    OcenSprawdzenie(czujnikWiersza(wiersz));
}

void TForm1::OcenSprawdzenie(const czujnikRecord& czujnik) {
    // Worked out before the panel changes, so an error leaves it as it was.
    const bool spelnia = spelniaWymagania(czujnik, Wyniki, Parametry);
    Panel1->setText(spelnia ? QStringLiteral("Wynik sprawdzenia: TAK") : QStringLiteral("Wynik sprawdzenia: NIE"));
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, spelnia ? platform::clLime : platform::clRed);
    Panel1->setPalette(p);
}
