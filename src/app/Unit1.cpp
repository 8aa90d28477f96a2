/*
 * The main window: the gauge register in one list, the checks of the selected gauge in a second,
 * and the error table, chart and verdict panel beside them, with buttons that open the other
 * windows. A gauge row holds a record's fields as caption and sub-items, its extra text hidden and
 * its store key as row data. czujnikWiersza, dodajCzujnik and zmienCzujnik map between rows and
 * records through rejestr::kPolaCzujnika. The register is loaded on activation and rewritten in
 * place when another bench changes it. rejestrNieodczytany_, set when the register could not be
 * read, keeps ZapiszBazeCzujnikow from writing over that file.
 */
#include "app/Unit1.h"

#include "acquisition/Unit3.h"
#include "app/Unit9.h"
#include "check/Ocena.h"
#include "platform/ChartWidget.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "register/Unit2.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm1* Form1 = nullptr;
// The deviations of the check being measured, shared with the measurement dialog. That dialog
// writes Odchylki[nrPunktu] point by point; the first half of the entries are the upward points
// and the rest the downward ones.
TOdchylki Odchylki;

using platform::akBottom;
using platform::akLeft;
using platform::akRight;
using platform::akTop;

namespace {
// Column 0 is the row's caption, column k + 1 sub-item k.
std::vector<std::pair<QString, int>> kolumnyListyCzujnikow() {
    // Sized by the field count so that each field lands at subItem + 1, and the caption field,
    // whose subItem is -1, lands at 0. A slot that no field names keeps an empty title and a width
    // of 0.
    std::vector<std::pair<QString, int>> kolumny(rejestr::kLiczbaPol);
    for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika)
        kolumny[p.subItem + 1] = {QString::fromUtf8(p.kolumna), p.szerokosc};
    return kolumny;
}
}  // namespace

// The anchors are measured against the designed client size, so each widget keeps its distances
// from the anchored edges as the window is resized.
TForm1::TForm1(QWidget* parent) : QWidget(parent), anchors_(QSize(kSzerokosc, kWysokosc)) {
    setObjectName(QStringLiteral("Form1"));
    // Also run by UruchomProgram once the store has been chosen, so the title and the change
    // callback follow the store actually in use.
    uzyjMagazynu();
    platform::setFormLook(this);
    resize(kSzerokosc, kWysokosc);

    auto button = [this](const QString& caption, const QRect& r, int anchors) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        // The rectangle and anchors are recorded here; resizeEvent moves the widget from them, not
        // from any geometry set later.
        anchors_.place(b, r, anchors);
        return b;
    };
    auto label = [this](const QString& caption, int x, int y, int anchors) {
        QLabel* l = platform::makeLabel(this, caption, x, y);
        anchors_.place(l, l->geometry(), anchors);
        return l;
    };

    Label1 = label(QStringLiteral("Wybór czujnika:"), 8, 7, akLeft | akTop);
    Edit1 = new QLineEdit(this);
    anchors_.place(Edit1, QRect(100, 4, 121, 21), akLeft | akTop);
    Button10 = button(QStringLiteral("Szukaj wg numeru"), QRect(224, 4, 100, 21), akLeft | akTop);

    ListView1 = new platform::TListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumns(kolumnyListyCzujnikow());
    anchors_.place(ListView1, QRect(8, 28, 641, 120), akLeft | akTop | akRight);

    Button1 = button(QStringLiteral("Nowy czujnik"), QRect(656, 27, 135, 25), akTop | akRight);
    Button2 = button(QStringLiteral("Edytuj czujnik"), QRect(656, 59, 135, 25), akTop | akRight);
    Button3 = button(QStringLiteral("Usuń czujnik"), QRect(656, 91, 135, 25), akTop | akRight);
    Button9 = button(QStringLiteral("Usuń sprawdzenie"), QRect(656, 123, 135, 25), akTop | akRight);

    Label2 = label(QStringLiteral("Sprawdzenia:"), 8, 152, akLeft | akTop);
    ListView2 = new platform::TListView(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setColumns(
        {{QStringLiteral("Nr_dokumentu"), 120}, {QStringLiteral("Data"), 120}, {QStringLiteral("Sprawdzający"), 120}});
    anchors_.place(ListView2, QRect(8, 168, 489, 89), akLeft | akTop | akRight);

    Button4 = button(QStringLiteral("Sprawdź czujnik"), QRect(504, 168, 143, 25), akTop | akRight);
    Button4->setFont(platform::arialFont(10, true));
    Button8 = button(QStringLiteral("Wyniki sprawdzenia"), QRect(504, 200, 143, 25), akTop | akRight);
    Button5 = button(QStringLiteral("Drukuj raport"), QRect(504, 232, 143, 25), akTop | akRight);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    // No check is on show yet, so there is no verdict to report.
    pokazBrakWerdyktu(Panel1);
    anchors_.place(Panel1, QRect(656, 168, 135, 57), akTop | akRight);
    Button6 = button(QStringLiteral("Ustawienia"), QRect(656, 232, 135, 25), akTop | akRight);

    Label4 = label(QStringLiteral("Tabela błędów wskazań:"), 8, 264, akLeft | akTop);
    StringGrid1 = new platform::TStringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setFont(platform::sansFont());
    StringGrid1->setDefaultCellSize(41, 16);
    StringGrid1->setColCount(12);
    StringGrid1->setRowCountCells(9);
    StringGrid1->setOnDrawCell([this](int k, int w, const QRect& r, QPainter& p) { NaRysowanieGrida(k, w, r, p); });
    anchors_.place(StringGrid1, QRect(8, 280, 489, 201), akLeft | akTop | akBottom);

    Label3 = label(QStringLiteral("Wykres błędów wskazań:"), 504, 264, akLeft | akTop);
    Chart1 = new platform::ChartWidget(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    {
        platform::ChartModel& m = Chart1->model();
        m.title = QStringLiteral("Wykres błędów wskazań");
        m.titleFont = platform::sansFont(11);
        m.titleColor = Qt::blue;
        m.labelFont = platform::sansFont(11);
        m.panelColor = platform::clSilver;
        m.backWall = Qt::white;
        m.legendVisible = true;
        // Three series: upward, downward, and a third "Zakres" that starts hidden and is never in
        // the legend.
        m.series.resize(3);
        m.series[0].title = QStringLiteral("Pomiar w górę");
        m.series[0].color = platform::clRed;
        m.series[0].lineWidth = 4;
        m.series[1].title = QStringLiteral("Pomiar w dół");
        m.series[1].color = platform::clGreen;
        m.series[1].lineWidth = 2;
        m.series[2].title = QStringLiteral("Zakres");
        m.series[2].color = Qt::white;
        m.series[2].lineStyle = Qt::DotLine;
        m.series[2].visible = false;
        m.series[2].showInLegend = false;
    }
    anchors_.place(Chart1, QRect(504, 280, 287, 222), akLeft | akTop | akRight | akBottom);

    Button11 = button(QStringLiteral("Eksport tabeli do pliku"), QRect(8, 488, 123, 17), akLeft | akBottom);
    CheckBox1 = new QCheckBox(QStringLiteral("tabela zablokowana"), this);
    // The table starts locked; CheckBox1Click handles each click on it.
    CheckBox1->setChecked(true);
    anchors_.place(CheckBox1, QRect(376, 488, 121, 17), akLeft | akBottom);
    Label5 = label(QStringLiteral("Tarvena – sprawdzanie czujników zegarowych"), 8, 509, akLeft | akBottom);
    Button7 = button(QStringLiteral("Informacje o dystrybutorze"), QRect(504, 509, 129, 17), akLeft | akBottom);
    platform::tightenCaption(Button7, 0.4);
    SaveDialog1.title = QStringLiteral("Zapisz tabelę do pliku");
    SaveDialog1.filter = QStringLiteral("Pliki CSV|*.csv|Wszystkie pliki|*.*");
    SaveDialog1.defaultExt = QStringLiteral(".csv");

    for (QWidget* w : std::initializer_list<QWidget*>{ListView1, ListView2, StringGrid1, Button1, Button2, Button3,
                                                      Button4, Button5, Button6, Button7, Button8, Button9})
        w->setCursor(Qt::PointingHandCursor);
    // A list or grid draws its rows in a viewport with its own cursor, so the hand is set on the
    // viewport as well as on the widget.
    ListView1->viewport()->setCursor(Qt::PointingHandCursor);
    ListView2->viewport()->setCursor(Qt::PointingHandCursor);
    StringGrid1->viewport()->setCursor(Qt::PointingHandCursor);
    // Labels, the panel and the chart take no keyboard focus.
    Chart1->setFocusPolicy(Qt::NoFocus);

    QWidget* const kolejnosc[] = {ListView1, Button1, Button2, Button3, ListView2, StringGrid1, Button4,  Button5,
                                  Button6,   Button7, Button8, Button9, CheckBox1, Edit1,       Button10, Button11};
    // Each widget is linked to the next, so the 16 widgets make a chain of 15 tab steps from
    // ListView1 to Button11.
    for (size_t i = 1; i < std::size(kolejnosc); ++i) setTabOrder(kolejnosc[i - 1], kolejnosc[i]);
    ListView1->setFocus();

    // The filter only watches for Enter in the search field, which then runs the search.
    Edit1->installEventFilter(this);
    connect(Button10, &QPushButton::clicked, this, platform::guarded([this] { Button10Click(); }));
    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, platform::guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, platform::guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, platform::guarded([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, platform::guarded([this] { Button5Click(); }));
    connect(Button8, &QPushButton::clicked, this, platform::guarded([this] { Button8Click(); }));
    connect(Button9, &QPushButton::clicked, this, platform::guarded([this] { Button9Click(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, platform::guarded([this] { CheckBox1Click(); }));
    // A click on another row reports the row losing the selection first:
    // only the row gaining it is loaded. A row losing it with none after is
    // loaded once more, so the check list keeps the deselected gauge's checks.
    const auto poWyborze = [this](platform::TListView* lista, void (TForm1::*wczytaj)(int)) {
        return platform::guarded([this, lista, wczytaj](int wiersz, bool wybrany) {
            // Example: moving from row 2 to row 5 first reports (2, false) while row 5 is
            // selected, so nothing loads, then (5, true), which loads row 5. A click that only
            // deselects row 2 reports (2, false) with no row selected, and row 2 is loaded again.
            if (wybrany || lista->selectedRow() < 0) (this->*wczytaj)(wiersz);
        });
    };
    ListView1->setOnSelectItem(poWyborze(ListView1, &TForm1::OnSelectLV1));
    ListView2->setOnSelectItem(poWyborze(ListView2, &TForm1::OnSelectLV2));
    connect(Button6, &QPushButton::clicked, this, platform::guarded([this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, platform::guarded([this] { Button7Click(); }));
    connect(Button11, &QPushButton::clicked, this, platform::guarded([this] { Button11Click(); }));
}

// An empty callback, so the store no longer calls into this window once it is destroyed.
TForm1::~TForm1() { magazyn::biezacy().naZmianyInnych({}); }

void TForm1::uzyjMagazynu() {
    // A bench on the lab server says so in its title, naming who is
    // connected to which database where.
    const QString dane = magazyn::biezacy().opis();
    setWindowTitle(dane.isEmpty() ? QStringLiteral("Tarvena 2.9.4")
                                  : QStringLiteral("Tarvena 2.9.4 – dane na serwerze: %1").arg(dane));
    // What another bench changes shows here between this bench's commands.
    magazyn::biezacy().naZmianyInnych([this] { platform::betweenCommands([this] { pokazZmianyInnych(); }); });
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Deactivations and activation changes of another window end here.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Closing a modal dialog or a message box gives the focus back without
    // an activation; only the first one and the return from a window that
    // was not modal count.
    if (!aktywowano_) {
        aktywowano_ = true;
        // The result is dropped: the first activation loads in any case, and a window closed
        // before it must not cause a second load later.
        platform::takeNonModalWindowClosed();
        platform::guard([this] { Aktywacja(); });
    } else if (platform::takeNonModalWindowClosed()) {
        platform::guard([this] { Aktywacja(); });
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    anchors_.apply(size());
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed on the screen at the first show only; later shows keep where the operator moved the
    // window.
    if (!wysrodkowano_) {
        wysrodkowano_ = true;
        platform::placeOnScreenAtStart(this);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Enter is passed on, as '\r'; any other key leaves k null and calls nothing.
        QChar k = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? QChar(u'\r') : QChar();
        if (!k.isNull()) platform::guard([&] { Edit1KeyPress(k); });
    }
    return QWidget::eventFilter(watched, event);  // every key goes on to the edit unchanged
}

void TForm1::Aktywacja() {
    // After a report preview one activation is skipped and the flag cleared, so the next
    // activation loads again.
    if (podgladRaportu) {
        podgladRaportu = false;
        return;
    }
    WczytajBazeCzujnikow();
}

void TForm1::Edit1KeyPress(QChar& Key) {
    if (Key == u'\r') Button10Click();
}

void TForm1::Button10Click() {
    const QString szukany = Edit1->text();
    if (szukany.isEmpty()) return;
    const int n = ListView1->rowCount();
    if (n == 0) return;
    // With no selection the search starts as if row 0 were selected. Example: n = 5, s = 3 tries
    // rows 4, 0, 1, 2, 3 in that order, and s = 0 tries rows 1 to 4 and row 0 last.
    const int s = std::max(0, ListView1->selectedRow());
    // From the row after the selection to the end, then from the top back to
    // the selection itself, so Enter again moves on to the next match.
    for (int i = 1; i <= n; ++i) {
        const int row = (s + i) % n;
        // A match is a case-insensitive prefix of the row's caption, the gauge's number, not a
        // match anywhere in it.
        if (ListView1->caption(row).startsWith(szukany, Qt::CaseInsensitive)) {
            ListView1->selectRow(row);
            Edit1->setFocus();
            return;
        }
    }
}

void TForm1::Button6Click() { platform::runModal(*Form3); }

void TForm1::Button7Click() { platform::runModal(*Form9); }

int TForm1::wybranyCzujnik() {
    const int wiersz = ListView1->selectedRow();
    // The warning is shown here, so callers only check for -1 and stop without a message of their
    // own.
    if (wiersz < 0) platform::ShowWarning(QStringLiteral("Nie wybrano czujnika z listy"));
    return wiersz;
}

TForm1::czujnikRecord TForm1::czujnikWiersza(int row) const {
    czujnikRecord r;
    for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika)
        r.*p.pole = p.subItem < 0 ? ListView1->caption(row) : ListView1->subItem(row, p.subItem);
    // The hidden text keeps whatever a record carries beyond the shown fields, so a row read back
    // loses nothing.
    r.nadmiar = ListView1->hiddenText(row);
    return r;
}

std::vector<TForm1::czujnikRecord> TForm1::czujniki() const {
    std::vector<czujnikRecord> out;
    out.reserve(ListView1->rowCount());
    for (int row = 0; row < ListView1->rowCount(); ++row) out.push_back(czujnikWiersza(row));
    return out;
}

void TForm1::dodajCzujnik(const czujnikRecord& czujnik, const magazyn::KluczCzujnika& klucz) {
    QString caption;
    // One field fewer than the field count, because one field is the caption rather than a
    // sub-item.
    QStringList subItems(rejestr::kLiczbaPol - 1);
    for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika)
        (p.subItem < 0 ? caption : subItems[p.subItem]) = czujnik.*p.pole;
    const int row = ListView1->addRow(caption, subItems);
    // A new row starts with no hidden text, so only a non-empty one is stored; zmienCzujnik always
    // sets it, so an old extra text is replaced by an empty one.
    if (!czujnik.nadmiar.isEmpty()) ListView1->setHiddenText(row, czujnik.nadmiar);
    ustawKluczWiersza(row, klucz);
}

void TForm1::zmienCzujnik(int row, const czujnikRecord& czujnik) {
    for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika) {
        if (p.subItem < 0)
            ListView1->setCaption(row, czujnik.*p.pole);
        else
            ListView1->setSubItem(row, p.subItem, czujnik.*p.pole);
    }
    ListView1->setHiddenText(row, czujnik.nadmiar);
}

magazyn::KluczCzujnika TForm1::kluczWiersza(int row) const {
    // A row without row data gives a default-constructed key.
    return ListView1->rowData(row).value<magazyn::KluczCzujnika>();
}

void TForm1::ustawKluczWiersza(int row, const magazyn::KluczCzujnika& klucz) {
    ListView1->setRowData(row, QVariant::fromValue(klucz));
}

std::vector<magazyn::Czujnik> TForm1::rejestr() const {
    std::vector<magazyn::Czujnik> out;
    out.reserve(size_t(ListView1->rowCount()));
    for (int row = 0; row < ListView1->rowCount(); ++row) out.push_back({czujnikWiersza(row), kluczWiersza(row)});
    return out;
}

std::vector<magazyn::Sprawdzenie> TForm1::sprawdzeniaNaLiscie() const {
    std::vector<magazyn::Sprawdzenie> out;
    out.reserve(size_t(ListView2->rowCount()));
    for (int row = 0; row < ListView2->rowCount(); ++row) {
        const QVariant id = ListView2->rowData(row);
        // The check's document number is the caption, and its date and checker are sub-items 0 and
        // 1; a row with no row data gets the id -1.
        out.push_back({{ListView2->caption(row), ListView2->subItem(row, 0), ListView2->subItem(row, 1)},
                       id.isValid() ? id.toLongLong() : -1});
    }
    return out;
}

void TForm1::dodajSprawdzenie(const magazyn::Sprawdzenie& s) {
    const int row = ListView2->addRow(s.pozycja.nrDokumentu, {s.pozycja.data, s.pozycja.sprawdzajacy});
    // An id of -1 stores no row data, so sprawdzeniaNaLiscie reads the row back as -1 again.
    if (s.id >= 0) ListView2->setRowData(row, s.id);
}

bool TForm1::WczytajBazeCzujnikow() {
    std::vector<magazyn::Czujnik> wczytane;
    const rejestr::WynikOdczytu wynik = magazyn::biezacy().wczytajRejestr(wczytane);
    // Only a read error or a bad header marks the file as unread; any other result that is not
    // Wczytano leaves the register open to saving and returns false with an empty list.
    rejestrNieodczytany_ = wynik == rejestr::WynikOdczytu::BladOdczytu || wynik == rejestr::WynikOdczytu::ZlyNaglowek;
    if (wynik != rejestr::WynikOdczytu::Wczytano) return false;
    // Appends: the register is loaded once per run into an empty list.
    for (const magazyn::Czujnik& c : wczytane) dodajCzujnik(c.dane, c.klucz);
    return true;
}

void TForm1::pokazZmianyInnych() {
    std::vector<magazyn::Czujnik> wczytane;
    const rejestr::WynikOdczytu wynik = magazyn::biezacy().wczytajRejestr(wczytane);
    // A register that cannot be read now leaves the one on show as it is.
    if (wynik != rejestr::WynikOdczytu::Wczytano) return;
    // A register read in full after an earlier failure may be saved again.
    rejestrNieodczytany_ = false;
    wczytajRejestrOd(std::move(wczytane));
}

void TForm1::wczytajRejestrOd(std::vector<magazyn::Czujnik> czujniki) {
    const int wybrany = ListView1->selectedRow();
    // The gauge is followed by its key id, since its row index can change when another bench adds
    // or removes gauges.
    const qint64 idWybranego = wybrany >= 0 ? kluczWiersza(wybrany).id : -1;
    const int sprawdzenie = ListView2->selectedRow();
    const QVariant idSprawdzenia = sprawdzenie >= 0 ? ListView2->rowData(sprawdzenie) : QVariant();
    int nowyWybrany = -1;
    // The rows change in place, so the list keeps where it is scrolled to,
    // and the selection goes back to the same gauge wherever it now is.
    ListView1->withoutSelectionEvents([&] {
        for (size_t w = 0; w < czujniki.size(); ++w) {
            const int row = int(w);
            // Rows are matched by index. Example: 5 rows and 3 gauges read leave rows 0 to 2
            // rewritten and rows 3 and 4 removed; 7 gauges read rewrite all 5 rows and add two
            // more.
            if (row < ListView1->rowCount()) {
                zmienCzujnik(row, czujniki[w].dane);
                ustawKluczWiersza(row, czujniki[w].klucz);
            } else {
                dodajCzujnik(czujniki[w].dane, czujniki[w].klucz);
            }
            if (idWybranego >= 0 && czujniki[w].klucz.id == idWybranego) nowyWybrany = row;
        }
        while (ListView1->rowCount() > int(czujniki.size())) ListView1->removeRow(ListView1->rowCount() - 1);
        if (nowyWybrany >= 0) ListView1->selectRow(nowyWybrany);
    });
    if (nowyWybrany < 0) {
        // The gauge on show is gone: nothing of it stays on show.
        if (wybrany >= 0) {
            ListView1->withoutSelectionEvents([&] { ListView1->clearSelection(); });
            StringGrid1->clearDataCells();
            ListView2->clearRows();
            pokazBrakWerdyktu(Panel1);
        }
        return;
    }
    // Its checks read again; the check on show stays on show and selected.
    std::vector<magazyn::Sprawdzenie> lista;
    // The list of checks is looked up from the register as now shown and the gauge's new row; if
    // that fails, the check list stays as it was.
    if (!magazyn::biezacy().listaSprawdzen(rejestr(), nowyWybrany, lista)) return;
    ListView2->withoutSelectionEvents([&] {
        ListView2->clearRows();
        for (const magazyn::Sprawdzenie& s : lista) dodajSprawdzenie(s);
        // Only a row whose stored id equals the one selected before is selected again; rows
        // without an id never match a valid one.
        for (int w = 0; w < ListView2->rowCount(); ++w)
            if (idSprawdzenia.isValid() && ListView2->rowData(w) == idSprawdzenia) ListView2->selectRow(w);
    });
}

bool TForm1::rejestrDoZmiany() {
    // Saving the list of a register that could not be read would write a partial or empty list
    // over the file that is still there.
    if (!rejestrNieodczytany_) return true;
    platform::ShowUnreadFileKept(QString::fromLatin1(rejestr::kPlikCzujnikow));
    return false;
}

bool TForm1::ZapiszBazeCzujnikow() {
    if (!rejestrDoZmiany()) return false;
    // The whole list is written at once, every gauge as its row now stands.
    const std::vector<czujnikRecord> wszystkie = czujniki();
    if (!rejestr::zapiszBazeCzujnikow(wszystkie)) return false;
    // Read from the list again, so the last record passed on is the last row as saved, with its
    // key.
    poZapisieRejestru(rejestr());
    return true;
}

void TForm1::poZapisieRejestru(const std::vector<magazyn::Czujnik>& zapisane) {
    // A new gauge starts from the values of the last one in the register.
    if (Form2 && !zapisane.empty()) Form2->UstawDane(zapisane.back().dane);
}
