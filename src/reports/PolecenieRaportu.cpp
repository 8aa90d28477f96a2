// "Drukuj raport": the control report of the check on show, in the three
// steps of the report form, and its preview.

#include "app/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "reports/NaglowekRaportu.h"
#include "reports/Unit7.h"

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
        if (c.jednostka == QLatin1String("mm"))
            r.Caption(QStringLiteral("QRLabel65")) = QStringLiteral("(jednostka wymagań i błędów: 1/1000 mm)");
        else if (c.jednostka == QLatin1String("cal"))
            r.Caption(QStringLiteral("QRLabel65")) = QStringLiteral("(jednostka wymagań i błędów: 1/100000 cala)");
    }
    Raportkontroli1Click(this);
}

void TForm1::Raportkontroli1Click(QObject*) {
    TQuickReport7& r = *QuickReport7;
    r.SetEnabled(QStringLiteral("QRChart1"), true);
    r.Caption(QStringLiteral("QRLabel1")) = QStringLiteral("RAPORT KONTROLI CZUJNIKA ZEGAROWEGO");
    r.Caption(QStringLiteral("QRLabel10")) = QStringLiteral("WYNIKI KONTROLI");
    r.Caption(QStringLiteral("QRLabel5")) = QStringLiteral("Numer raportu:");
    for (const char* poza :
         {"QRLabel7", "QRLabel8", "QRLabel9", "QRLabel23", "QRLabel24", "QRMemo2", "QRMemo19", "QRShape4"})
        r.SetEnabled(QString::fromLatin1(poza), false);
    for (int k = 50; k <= 63; ++k) r.SetEnabled(QStringLiteral("QRLabel%1").arg(k), true);

    const int wiersz = ListView1->selectedRow();
    const czujnikRecord c = wiersz >= 0 ? czujnikWiersza(wiersz) : czujnikRecord{};
    platform::ChartModel& wykres = r.QRChart1();
    reports::wypelnijWykresRaportu(wykres, Odchylki, c.krok);
    if (wiersz >= 0) {
        wykres.bottomAxisTitle = c.jednostka;
        if (c.jednostka == QLatin1String("mm"))
            wykres.leftAxisTitle = QStringLiteral("1/1000 mm");
        else if (c.jednostka == QLatin1String("cal"))
            wykres.leftAxisTitle = QStringLiteral("1/100000 cala");
    }
    WypelnijRaport();
}

void TForm1::WypelnijRaport() {
    TQuickReport7& r = *QuickReport7;
    std::array<QString, 11> wyniki = reports::wynikiRaportu(Parametry, Wyniki);

    QString naglowek;
    if (!reports::czytajNaglowek(naglowek)) {
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(reports::kPlikNaglowka));
        naglowek.clear();
    }
    r.Caption(QStringLiteral("QRLabel3")) = naglowek;

    czujnikRecord c;
    const int wiersz = wybranyCzujnik();
    if (wiersz >= 0) {
        c = czujnikWiersza(wiersz);
        // Requirement 7 is the scatter of indications (row 5), 8 the side
        // force (row 4), 9 the maximum force (row 1), 10 and 11 the force's
        // hysteresis (row 3) and scatter (row 2).
        const int wierszFlagi[5][2] = {{7, 5}, {8, 4}, {9, 1}, {10, 3}, {11, 2}};
        for (const auto& [flaga, w] : wierszFlagi)
            if (c.czekboksy.mid(flaga - 1, 1) != QLatin1String("1")) wyniki[w - 1] = QStringLiteral("-");
    }
    const QString wymagania[11] = {c.naciskOd + QStringLiteral(" - ") + c.naciskDo,
                                   c.rozrzutNacisku,
                                   c.histerezaNacisku,
                                   c.zmianaWskazan,
                                   c.rozrzutWskazan,
                                   c.histereza,
                                   c.bladPelnyZakres,
                                   c.blad2Obr,
                                   c.blad1Obr,
                                   c.blad05Obr,
                                   c.blad01Obr};
    for (int k = 0; k < 11; ++k) {
        r.Caption(QStringLiteral("QRLabel%1").arg(28 + k)) = wyniki[k];
        r.Caption(QStringLiteral("QRLabel%1").arg(39 + k)) = wymagania[k];
    }

    podgladRaportu = true;
    r.Preview(reports::nazwaPlikuRaportu(r.Caption(QStringLiteral("QRLabel6"))));
}
