#pragma once
// The main window: the gauge register, the checks of the selected gauge, the
// table and chart of the check on show, the verdict panel and the commands.

#include "check/CheckTypes.h"
#include "platform/Anchors.h"
#include "platform/Dialogs.h"
#include "register/BazaCzujnikow.h"
#include "store/Magazyn.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QPainter;
class QRect;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ChartWidget;
class TListView;
class TStringGrid;
}  // namespace platform

class TForm1 : public QWidget {
    Q_OBJECT
public:
    using czujnikRecord = ::czujnikRecord;

    // The window's client area as designed; with its frame it is 806 x 564.
    static constexpr int kSzerokosc = 798;
    static constexpr int kWysokosc = 537;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    // Shows which data are in use and hears the other benches' changes:
    // made once the store is in place (the lab server's is connected while
    // the windows are made).
    void uzyjMagazynu();

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button10;
    platform::TListView* ListView1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button9;
    QLabel* Label2;
    platform::TListView* ListView2;
    QPushButton* Button4;
    QPushButton* Button8;
    QPushButton* Button5;
    QLabel* Panel1;
    QPushButton* Button6;
    QLabel* Label4;
    platform::TStringGrid* StringGrid1;
    QLabel* Label3;
    platform::ChartWidget* Chart1;
    QPushButton* Button11;
    QCheckBox* CheckBox1;
    QLabel* Label5;
    QPushButton* Button7;
    // The CSV export's file-save dialog; FileName keeps the last name chosen.
    platform::SaveFileRequest SaveDialog1;

    // The check on show.
    TWyniki Wyniki{};
    TParametry Parametry;
    // Set by the report just before its preview opens, so that coming back
    // from the preview does not load the register a second time.
    bool podgladRaportu = false;

    void Aktywacja();
    void Button10Click();
    void Edit1KeyPress(QChar& Key);
    void Button6Click();
    void Button7Click();
    // Gauge commands: new, edit, delete.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // "Sprawdź czujnik": one whole check of the selected gauge.
    void Button4Click();
    // Selection changes of the gauge list and the check list: the row that
    // gains the selection, or one that loses it with no other selected after.
    void OnSelectLV1(int wiersz);
    void OnSelectLV2(int wiersz);
    // The verdict panel for the check on show against the selected gauge, or
    // against a gauge the caller already holds.
    void OcenSprawdzenie();
    void OcenSprawdzenie(const czujnikRecord& czujnik);
    // The results table and the chart of the check on show, on the scale of
    // the selected gauge or of a gauge the caller already holds.
    void WypelnijTabeleIWykres();
    void WypelnijTabeleIWykres(const czujnikRecord& czujnik);
    // Frames every cell of the table and fills the largest hysteresis yellow.
    void NaRysowanieGrida(int kolumna, int wiersz, const QRect& prostokat, QPainter& painter);
    // "tabela zablokowana": cleared, the table can be edited; ticked again,
    // the edited table is stored as a new check.
    void CheckBox1Click();
    // "Wyniki sprawdzenia": the check's figures beside the gauge's requirements.
    void Button8Click();
    // "Usuń sprawdzenie": the selected check leaves the database and the list.
    void Button9Click();
    // "Drukuj raport": the control report of the check on show, filled in
    // three steps (identification, chart, table and header), then previewed.
    void Button5Click();
    void Raportkontroli1Click(QObject* Sender);
    void WypelnijRaport();
    // "Eksport tabeli do pliku": the check on show appended to a CSV file.
    void Button11Click();
    // The end of a check and of a re-saved table: the parameters dialog, the
    // new record of the gauge in row `wiersz`, its list row, and the view of it.
    void zapiszNoweSprawdzenie(int wiersz, const czujnikRecord& czujnik);

    bool WczytajBazeCzujnikow();
    bool ZapiszBazeCzujnikow();
    // False, after saying so, when czujniki.tvr is there but was not read
    // (a read error, no permission, a wrong header): the register on show is
    // not what the file holds, so no command may rewrite the file from it.
    bool rejestrDoZmiany();
    // What follows every write of the register: the gauge dialog gets the last gauge.
    void poZapisieRejestru(const std::vector<magazyn::Czujnik>& zapisane);

    // The selected gauge's row, or -1 after the warning that none is selected.
    int wybranyCzujnik();
    // The gauge in a row of the gauge list (the selected one is
    // czujnikWiersza(ListView1->selectedRow())), and the whole register in list order.
    czujnikRecord czujnikWiersza(int row) const;
    std::vector<czujnikRecord> czujniki() const;
    void dodajCzujnik(const czujnikRecord& czujnik, const magazyn::KluczCzujnika& klucz = {});
    // Puts a gauge's values into an existing row; the row keeps its place.
    void zmienCzujnik(int row, const czujnikRecord& czujnik);
    // How the store in use knows the gauge of a row, and the whole register
    // with it, in list order.
    magazyn::KluczCzujnika kluczWiersza(int row) const;
    void ustawKluczWiersza(int row, const magazyn::KluczCzujnika& klucz);
    std::vector<magazyn::Czujnik> rejestr() const;
    // The check list's lines as the store knows them.
    std::vector<magazyn::Sprawdzenie> sprawdzeniaNaLiscie() const;
    void dodajSprawdzenie(const magazyn::Sprawdzenie& sprawdzenie);
    // What another bench changed is shown: the register and the selected
    // gauge's checks read again, the selection kept on the same gauge and
    // check where they are still there. Not while a command runs: it then
    // waits for the command's end.
    void pokazZmianyInnych();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::AnchorLayout anchors_;
    bool aktywowano_ = false;
    bool rejestrNieodczytany_ = false;
    bool wysrodkowano_ = false;
    bool zmianyInnychCzekaja_ = false;
    // Fills the gauge list anew from the store, the selection kept on the
    // same gauge where it is still there.
    void wczytajRejestrOd(std::vector<magazyn::Czujnik> czujniki);
};

extern TForm1* Form1;

// The deviation series of the check on show, shared with the measurement dialog.
extern TOdchylki Odchylki;
