// "Drukuj raport": the control report of the check on show, in the three
// steps of the report form, and its preview.

#include "app/Unit1.h"
#include "check/Ocena.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "register/BazaCzujnikow.h"
#include "reports/NaglowekRaportu.h"
#include "reports/NazwaPliku.h"
#include "reports/Unit7.h"
#include "store/Magazyn.h"

void TForm1::Button5Click() {
    const int sprawdzenie = ListView2->selectedRow();
    if (sprawdzenie < 0) {
        platform::ShowWarning(QStringLiteral("Nie wybrano sprawdzenia z listy"));
        return;
    }
    TQuickReport7& r = *QuickReport7;
    r.Caption(QStringLiteral("QRLabel6")) = ListView2->caption(sprawdzenie);
    r.Caption(QStringLiteral("QRLabel4")) = ListView2->subItem(sprawdzenie, 0);
    r.Caption(QStringLiteral("QRLabel59")) = ListView2->subItem(sprawdzenie, 0);
    r.Caption(QStringLiteral("QRLabel9")) = ListView2->subItem(sprawdzenie, 1);
    r.Caption(QStringLiteral("QRLabel58")) = ListView2->subItem(sprawdzenie, 1);
    // Without a gauge the identification keeps what the last report put there.
    const int wiersz = ListView1->selectedRow();
    if (wiersz >= 0) {
        const czujnikRecord c = czujnikWiersza(wiersz);
        r.Caption(QStringLiteral("QRLabel60")) = c.nrEwidencyjny;
        r.Caption(QStringLiteral("QRLabel61")) = c.producent;
        r.Caption(QStringLiteral("QRLabel62")) = c.zakres;
        r.Caption(QStringLiteral("QRLabel63")) = c.jednostka;
        r.Caption(QStringLiteral("QRLabel64")) = c.dzialka;
        // Any other unit keeps the line of the report before.
        const QString bledy = jednostkaBledow(c.jednostka);
        if (!bledy.isEmpty())
            r.Caption(QStringLiteral("QRLabel65")) = QStringLiteral("(jednostka wymagań i błędów: %1)").arg(bledy);
    }
    Raportkontroli1Click(this);
}

void TForm1::Raportkontroli1Click(QObject*) {
    TQuickReport7& r = *QuickReport7;
    reports::raportKontroli(r.Band);

    const int wiersz = ListView1->selectedRow();
    const czujnikRecord c = wiersz >= 0 ? czujnikWiersza(wiersz) : czujnikRecord{};
    platform::ChartModel& wykres = r.QRChart1();
    reports::wypelnijWykresRaportu(wykres, Odchylki, c.krok);
    if (wiersz >= 0) {
        wykres.bottomAxisTitle = c.jednostka;
        // Any other unit keeps the title of the report before.
        const QString bledy = jednostkaBledow(c.jednostka);
        if (!bledy.isEmpty()) wykres.leftAxisTitle = bledy;
    }
    WypelnijRaport();
}

void TForm1::WypelnijRaport() {
    TQuickReport7& r = *QuickReport7;
    std::array<QString, 11> wyniki = reports::wynikiRaportu(Parametry, Wyniki);

    QString naglowek;
    if (!magazyn::biezacy().czytajNaglowek(naglowek))
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(reports::kPlikNaglowka));
    r.Caption(QStringLiteral("QRLabel3")) = naglowek;

    czujnikRecord c;
    const int wiersz = wybranyCzujnik();
    if (wiersz >= 0) {
        c = czujnikWiersza(wiersz);
        // Rows 1 to 5 hold the parameters in their order. A flag past the end
        // of a hand-cut czekboksy is simply not in force here.
        for (const WymaganieParametru& w : kWymaganiaParametrow)
            if (c.czekboksy.mid(w.znak - 1, 1) != QLatin1String("1")) wyniki[w.parametr] = QStringLiteral("-");
    }
    const std::array<QString, 11> wymagania = reports::wymaganiaRaportu(c);
    // The certificate states the verdict of these figures; none without a gauge.
    r.Sprawdzenie = reports::SprawdzenieNaSwiadectwie{};
    r.Sprawdzenie.zCzujnikiem = wiersz >= 0;
    r.Sprawdzenie.czujnik = c;
    r.Sprawdzenie.wyniki = Wyniki;
    r.Sprawdzenie.parametry = Parametry;
    // The check's own texts, as its record holds them: its certificate data are kept by them.
    const int sprawdzenie = ListView2->selectedRow();
    if (wiersz >= 0 && sprawdzenie >= 0)
        r.Sprawdzenie.klucz = {c.nrEwidencyjny, ListView2->caption(sprawdzenie), ListView2->subItem(sprawdzenie, 0),
                               ListView2->subItem(sprawdzenie, 1)};
    for (int k = 0; k < 11; ++k) {
        r.Caption(QStringLiteral("QRLabel%1").arg(28 + k)) = wyniki[k];
        r.Caption(QStringLiteral("QRLabel%1").arg(39 + k)) = wymagania[k];
    }

    podgladRaportu = true;
    r.Preview(reports::nazwaPliku(r.Caption(QStringLiteral("QRLabel6")), QStringLiteral(".pdf")));
}
