#include "check/Ocena.h"

#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/Look.h"

#include <QLabel>
#include <QPalette>

namespace {

bool wlaczone(const QString& czekboksy, int k) { return platform::CharAt(czekboksy, k) == QLatin1Char('1'); }

// Requirements 1 to 6: whole numbers, held against Wyniki[0] to Wyniki[5].
QString czujnikRecord::*const kWymaganiaWynikow[6] = {
    &czujnikRecord::histereza, &czujnikRecord::bladPelnyZakres, &czujnikRecord::blad2Obr,
    &czujnikRecord::blad1Obr,  &czujnikRecord::blad05Obr,       &czujnikRecord::blad01Obr,
};

// Requirements 7 to 11: decimal, each an upper bound on one parameter; the
// force of requirement 9 has a lower bound as well.
struct WymaganieParametru {
    int znak;
    int parametr;
    QString czujnikRecord::*dolna;  // nullptr: no lower bound
    QString czujnikRecord::*gorna;
};
const WymaganieParametru kWymaganiaParametrow[5] = {
    {7, 4, nullptr, &czujnikRecord::rozrzutWskazan},
    {8, 3, nullptr, &czujnikRecord::zmianaWskazan},
    {9, 0, &czujnikRecord::naciskOd, &czujnikRecord::naciskDo},
    {10, 2, nullptr, &czujnikRecord::histerezaNacisku},
    {11, 1, nullptr, &czujnikRecord::rozrzutNacisku},
};

}  // namespace

bool spelniaWymagania(const czujnikRecord& czujnik, const TWyniki& wyniki, const TParametry& parametry) {
    // No early return: every enabled requirement is converted, so a bad text
    // is reported even when an earlier requirement has already failed.
    bool spelnia = true;
    for (int k = 1; k <= 6; ++k)
        if (wlaczone(czujnik.czekboksy, k) && wyniki[k - 1] > platform::StrToInt(czujnik.*kWymaganiaWynikow[k - 1]))
            spelnia = false;
    for (const WymaganieParametru& w : kWymaganiaParametrow) {
        if (!wlaczone(czujnik.czekboksy, w.znak)) continue;
        const double wartosc = platform::StrToFloat(parametry[w.parametr]);
        if (w.dolna && wartosc < platform::StrToFloat(czujnik.*w.dolna)) spelnia = false;
        if (wartosc > platform::StrToFloat(czujnik.*w.gorna)) spelnia = false;
    }
    return spelnia;
}

void TForm1::OcenSprawdzenie() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0) return;
    // Worked out before the panel changes, so an error leaves it as it was.
    const bool spelnia = spelniaWymagania(czujnikWiersza(wiersz), Wyniki, Parametry);
    Panel1->setText(spelnia ? QStringLiteral("Wynik sprawdzenia: TAK") : QStringLiteral("Wynik sprawdzenia: NIE"));
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, spelnia ? platform::clLime : platform::clRed);
    Panel1->setPalette(p);
}
