// The results table and the chart of the check on show: the main window
// writes what records/TabelaWynikow computes and paints the table's cells.

#include "app/Unit1.h"
#include "platform/ChartWidget.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "records/TabelaWynikow.h"
#include "register/BazaCzujnikow.h"

#include <QPainter>

namespace {

void wypelnijSerie(platform::ChartSeries& seria, const std::vector<tabela::PunktWykresu>& punkty) {
    seria.clear();
    seria.points.reserve(punkty.size());
    for (const tabela::PunktWykresu& p : punkty) seria.add(p.wartosc, p.etykieta);
}

}  // namespace

void TForm1::WypelnijTabeleIWykres() {
    const int wybrany = wybranyCzujnik();
    if (wybrany < 0) return;
    WypelnijTabeleIWykres(czujnikWiersza(wybrany));
}

void TForm1::WypelnijTabeleIWykres(const czujnikRecord& czujnik) {
    const tabela::Skala skala = tabela::skalaCzujnika(czujnik);
    // Both computed, and a bad gauge refused, before the table or the chart changes.
    const tabela::UkladTabeli tabelaWynikow = tabela::ukladTabeli(skala, Odchylki, Wyniki[0]);
    const tabela::UkladWykresu wykres = tabela::ukladWykresu(skala.krok, Odchylki);

    StringGrid1->setSize(tabelaWynikow.rozmiar.kolumny, tabelaWynikow.rozmiar.wiersze);
    StringGrid1->writeCells([&] {
        for (const tabela::Komorka& k : tabelaWynikow.komorki) StringGrid1->setCell(k.kolumna, k.wiersz, k.tekst);
    });

    platform::ChartModel& model = Chart1->model();
    wypelnijSerie(model.series.at(0), wykres.gora);
    wypelnijSerie(model.series.at(1), wykres.dol);
    wypelnijSerie(model.series.at(2), wykres.zakres);
    // A unit this program does not know has no title of its own: the last
    // check's would name another unit.
    model.bottomAxisTitle = czujnik.jednostka;
    model.leftAxisTitle = jednostkaBledow(czujnik.jednostka);
    Chart1->update();

    // No match happens only with data not written by this program; the
    // current cell then stays where it is.
    if (tabelaWynikow.wierszBiezacy >= 0)
        StringGrid1->setCurrentCell(tabelaWynikow.wierszBiezacy, tabelaWynikow.kolumnaBiezaca);
}

void TForm1::NaRysowanieGrida(int kolumna, int wiersz, const QRect& prostokat, QPainter& painter) {
    const auto tekst = [this](int k, int w) { return StringGrid1->cell(k, w); };
    if (tabela::komorkaPodswietlona(kolumna, wiersz, tekst, Wyniki[0]))
        StringGrid1->fillCellUnderText(painter, platform::clYellow);
    // Up rows red, down rows and the header green: the colours of the two runs in the chart.
    // The cell's outline as four one-pixel bands, the pixels of a one-pixel
    // pen's rectangle at a fraction of its cost (a hundred cells a paint).
    const QColor kolor = wiersz % 2 == 1 ? platform::clRed : platform::clGreen;
    const QRect& r = prostokat;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), kolor);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kolor);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), kolor);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), kolor);
}
