// The main window read under a dark desktop theme: the forms, lists and tables
// keep their light backgrounds, so their text must not take the theme's light
// colour. Rendered, and every text's darkest or lightest pixel held against
// the background around it.

#include "acquisition/Unit3.h"
#include "app/Start.h"
#include "app/Unit1.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "support/AppFixture.h"

#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QByteArray kRejestr =
    "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
    "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
    "0;A-1;Fabryka;mm;1;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;\r\n"
    "1;B-2;Fabryka;mm;1;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
const QByteArray kSprawdzenia =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
    "Wyniki...;\r\n0;K/1;01.02.2026;Ewa;6;0;1;2;1;0;0;-;-;-;1;2;1;2;2;2;2;2;\r\n"
    "0;K/2;02.02.2026;Jan;6;0;1;2;1;0;0;-;-;-;1;2;1;2;2;2;2;2;";

// A dark desktop theme: light text on dark grey, as qt6ct's "darker" scheme gives.
QPalette ciemnaPaleta() {
    QPalette p(QColor(0x3C, 0x3C, 0x3C), QColor(0x30, 0x30, 0x30));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                                  QPalette::HighlightedText, QPalette::ToolTipText})
        p.setColor(r, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::Highlight, QColor(0x7A, 0x7A, 0x7A));
    return p;
}

double luminancja(QRgb c) {
    const auto kanal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(c)) + 0.7152 * kanal(qGreen(c)) + 0.0722 * kanal(qBlue(c));
}

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double kontrast(QRgb a, QRgb b) {
    double la = luminancja(a), lb = luminancja(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// The text of a part of the picture against its background: the background is
// the commonest colour, the text its most distant pixel.
double kontrastTekstu(const QImage& obraz, const QRect& miejsce) {
    std::map<QRgb, int> ile;
    for (int y = miejsce.top(); y <= miejsce.bottom(); ++y)
        for (int x = miejsce.left(); x <= miejsce.right(); ++x) ++ile[obraz.pixel(x, y) | 0xFF000000u];
    QRgb tlo = 0;
    int najwiecej = 0;
    for (const auto& [kolor, n] : ile)
        if (n > najwiecej) tlo = kolor, najwiecej = n;
    double najlepszy = 1;
    for (const auto& para : ile) najlepszy = std::max(najlepszy, kontrast(para.first, tlo));
    return najlepszy;
}

class DarkTheme : public AppFixture {
protected:
    void SetUp() override {
        poprzednia_ = QApplication::palette();
        // The desktop's palette is there before the program sets its look.
        QApplication::setPalette(ciemnaPaleta());
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        QApplication::setPalette(poprzednia_);
    }
    QPalette poprzednia_;
};

TEST_F(DarkTheme, EveryTextOfTheMainWindowStandsOutFromItsBackground) {
    dane.write("czujniki.tvr", kRejestr);
    dane.write("sprawdze.tvr", kSprawdzenia);
    pokaz();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(1);
    ASSERT_FALSE(Form1->StringGrid1->cell(1, 1).isEmpty()) << "no check in the table";
    // The selected rows are drawn in the highlight colours, the others as any row.
    Form1->ListView1->setFocus();

    const QImage obraz = Form1->grab().toImage();
    // Where a text is, in the main window's pixels; the cell's lines left out.
    const auto wWidoku = [](const QAbstractItemView* widok, const QRect& r) {
        return QRect(widok->viewport()->mapTo(Form1, r.topLeft()), r.size()).adjusted(2, 2, -2, -2);
    };
    const auto wierszListy = [&](platform::TListView* lista, int wiersz) {
        return wWidoku(
            lista,
            lista->visualItemRect(lista->topLevelItem(wiersz)).intersected(QRect(0, 0, lista->columnWidth(0), 1000)));
    };
    const auto komorka = [&](int k, int w) {
        return wWidoku(Form1->StringGrid1, Form1->StringGrid1->visualRect(Form1->StringGrid1->model()->index(w, k)));
    };
    const auto kontrolka = [](const QWidget* w) { return QRect(w->mapTo(Form1, QPoint(0, 0)), w->size()); };

    const struct {
        const char* co;
        QRect miejsce;
    } teksty[] = {
        {"a gauge row, selected", wierszListy(Form1->ListView1, 0)},
        {"a gauge row", wierszListy(Form1->ListView1, 1)},
        {"a check row", wierszListy(Form1->ListView2, 0)},
        {"a check row, selected", wierszListy(Form1->ListView2, 1)},
        {"a fixed cell of the table", komorka(0, 1)},
        {"a deviation in the table", komorka(1, 1)},
        {"a deviation in the table's down row", komorka(1, 2)},
        {"the caption of the gauge list", kontrolka(Form1->Label1)},
        {"the caption of the table", kontrolka(Form1->Label4)},
        {"the owner notice", kontrolka(Form1->Label5)},
        {"a button", kontrolka(Form1->Button1)},
        {"the table lock", kontrolka(Form1->CheckBox1)},
    };
    for (const auto& t : teksty) {
        ASSERT_TRUE(obraz.rect().contains(t.miejsce)) << t.co;
        // 4.5: the least a text of this size needs to be read with ease.
        EXPECT_GE(kontrastTekstu(obraz, t.miejsce), 4.5) << t.co;
    }
}

// Background of a part of the picture: its commonest colour.
QRgb tloMiejsca(const QImage& obraz, const QRect& miejsce) {
    std::map<QRgb, int> ile;
    for (int y = miejsce.top(); y <= miejsce.bottom(); ++y)
        for (int x = miejsce.left(); x <= miejsce.right(); ++x) ++ile[obraz.pixel(x, y) | 0xFF000000u];
    return std::max_element(ile.begin(), ile.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

using FocusedList = AppFixture;

// Of the two lists, the one with the keyboard shows its selection in the
// active colours and the other in grey: the operator sees where Up and Down
// go. Both selections stay visible and their texts readable.
TEST_F(FocusedList, TheListWithTheFocusShowsItsSelectionAsActiveAndTheOtherInGrey) {
    dane.write("czujniki.tvr", kRejestr);
    dane.write("sprawdze.tvr", kSprawdzenia);
    pokaz();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(1);
    const QColor aktywne = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const auto wybrany = [](platform::TListView* lista) {
        const QRect r = lista->visualItemRect(lista->topLevelItem(lista->selectedRow()))
                            .intersected(QRect(0, 0, lista->columnWidth(0), 1000));
        return QRect(lista->viewport()->mapTo(Form1, r.topLeft()), r.size()).adjusted(2, 2, -2, -2);
    };
    for (platform::TListView* zFokusem : {Form1->ListView1, Form1->ListView2}) {
        SCOPED_TRACE(zFokusem->objectName().toStdString());
        zFokusem->setFocus();
        ASSERT_TRUE(zFokusem->hasFocus());
        const QImage obraz = Form1->grab().toImage();
        for (platform::TListView* lista : {Form1->ListView1, Form1->ListView2}) {
            SCOPED_TRACE(lista->objectName().toStdString());
            const QRect miejsce = wybrany(lista);
            const QRgb tlo = tloMiejsca(obraz, miejsce);
            if (lista == zFokusem) {
                // The style shades the colour a little.
                EXPECT_LT(kontrast(tlo, aktywne.rgb()), 1.1) << QColor(tlo).name().toStdString();
            } else {
                EXPECT_GE(kontrast(tlo, aktywne.rgb()), 3.0) << "looks like the list with the focus";
                EXPECT_GE(kontrast(tlo, platform::clWindow.rgb()), 1.5) << "a selection lost on the white list";
            }
            EXPECT_GE(kontrastTekstu(obraz, miejsce), 4.5);
        }
    }
}

TEST_F(DarkTheme, TheWindowsCarryTheProgramsIcon) {
    // The dial gauge the desktop's menu shows, not the window system's generic icon.
    for (QWidget* okno : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form3)}) {
        const QIcon ikona = okno->windowIcon();
        ASSERT_FALSE(ikona.isNull()) << okno->objectName().toStdString();
        EXPECT_EQ(ikona.pixmap(64).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  platform::drawProgramIcon(64))
            << okno->objectName().toStdString();
    }
}

}  // namespace
