#pragma once
// The report form: the one-page control report of a check and its preview.
// Its design is a calibration certificate; the report command switches it to
// the control report each run, and every text keeps what the last run put in.

#include "check/CheckTypes.h"
#include "platform/Forms.h"
#include "platform/Report.h"
#include "register/BazaCzujnikow.h"
#include "reports/DaneSwiadectwa.h"
#include "reports/Niepewnosc.h"
#include "reports/TrescSwiadectwa.h"

#include <QObject>

namespace reports {

// The verdict of the check on show, as the certificate states it under its
// decision rule.
struct OcenaSwiadectwa {
    // Brak: no gauge, and the certificate states nothing. Nieokreslony: none
    // is known not to be met, but one cannot be told (within the guard band,
    // or a text of a requirement in force that cannot be read).
    enum class Werdykt { Brak, Spelnia, NieSpelnia, Nieokreslony };
    Werdykt werdykt = Werdykt::Brak;
    // Each requirement not met: its row's name, the result and the
    // requirement; each undetermined: its row's name.
    QStringList niespelnione;
    QStringList nieokreslone;
    // The "Uwagi" of each row of the results table; NieDotyczy where no
    // requirement is in force.
    std::array<Spelnienie, 11> wiersze{};
    Regula regula = Regula::Prosta;
    // Of the gauge's figures; nullopt when it cannot be worked out.
    std::optional<SkladoweNiepewnosci> niepewnosc;
    // The scatter of indications as typed when the budget takes it as the
    // repeatability: the results table prints it whether or not its
    // requirement is in force. Empty when the budget leaves it out.
    QString rozrzutWskazan;
    QString jednostka;  // the gauge's unit, "mm" or "cal"
};

// The check a report was made for: the certificate works out its verdict
// anew each time it is built, with the data and budget saved for it then.
struct SprawdzenieNaSwiadectwie {
    bool zCzujnikiem = false;  // a gauge was selected
    czujnikRecord czujnik;
    TWyniki wyniki{};
    TParametry parametry;
    KluczSwiadectwa klucz;
};

}  // namespace reports

class TQuickReport7 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport7(QObject* parent = nullptr);

    // The title of form `wariant` (reports::kRaportKontroli, kSwiadectwo):
    // it names the preview, the print job and a PDF made of it.
    static QString ReportTitle(int wariant);

    // The band with every item of the design at its place, by its name.
    platform::ReportBand Band;
    platform::ReportItem& Item(const QString& name) { return Band.item(name); }
    QString& Caption(const QString& name) { return Band.item(name).text; }
    void SetEnabled(const QString& name, bool on) { Band.item(name).enabled = on; }
    platform::ChartModel& QRChart1() { return *Band.item(QStringLiteral("QRChart1")).chart; }
    // The check whose certificate the preview offers, set with the results table.
    reports::SprawdzenieNaSwiadectwie Sprawdzenie;

    // The page as a document: A4 portrait, the band at the corner of margins
    // of 10 mm from the paper's edges; "Zapisz PDF" offers pdfFileName. The
    // control report, with the certificate of the same check as its other
    // variant (its texts those saved in "Treść świadectwa", edited from the preview).
    platform::PrintDocument Document(const QString& pdfFileName) const;
    // The standard preview, through the dialog seam; returns when it closes.
    void Preview(const QString& pdfFileName) const;
};

extern platform::FormOnFirstUse<TQuickReport7> QuickReport7;

namespace reports {

// The chart of the report: series 1 and 0 take the downward and upward
// reading of each measuring point, labelled with step × i ("%.1f"); the
// hidden series 2 widens the scale by a tenth of the span (min and max
// truncated toward zero). The step text is converted only when there is a
// point to label, so an empty series needs no gauge.
void wypelnijWykresRaportu(platform::ChartModel& wykres, const TOdchylki& odchylki, const QString& krok);

// The results column of the eleven rows: parameters, then the whole-number results.
std::array<QString, 11> wynikiRaportu(const TParametry& parametry, const TWyniki& wyniki);
// The requirements column of the eleven rows, from the gauge.
std::array<QString, 11> wymaganiaRaportu(const czujnikRecord& czujnik);

// Each requirement in force judged alone: the parameters (rows 1 to 5) as
// the verdict of the main window judges them, the six figures under the
// budget's decision rule with their expanded uncertainty; the rows named in
// the order of the table. Never Brak.
OcenaSwiadectwa ocenaSwiadectwa(const czujnikRecord& czujnik, const TWyniki& wyniki, const TParametry& parametry,
                                const LiczbyBudzetu& budzet);
// The decision rule as the certificate names it.
QString opisReguly(Regula regula);
// The certificate's fields ({temperatura}, {wilgotnosc}, {zglaszajacy},
// {wzorzec}, {U}, {k}, {regula}) in a lab's text filled from the check's
// data and verdict; a field without a value prints as "........".
QString wypelnijPola(const QString& tekst, const DaneSwiadectwa& dane, const OcenaSwiadectwa& ocena);
// The components of the uncertainty and the result, as the certificate lists them.
QString opisNiepewnosci(const OcenaSwiadectwa& ocena);
// The lab's text of non-compliance with the requirements not met put in
// place of kMiejsceNiespelnionych, or on a line of their own after it.
QString tekstNiezgodnosci(const QString& tekst, const QStringList& niespelnione);

// The variants of the report as the preview offers them.
inline constexpr int kRaportKontroli = 0;
inline constexpr int kSwiadectwo = 1;

// The items only the certificate prints: its page number, signatures, stamp,
// footer and the text of compliance.
inline constexpr const char* kTylkoNaSwiadectwie[] = {"QRLabel7",  "QRLabel8", "QRLabel9", "QRLabel23",
                                                      "QRLabel24", "QRMemo2",  "QRMemo19", "QRShape4"};

// Switches the band to the control report: its title, headings and chart,
// the gauge's identification at the bottom, none of the certificate's own items.
void raportKontroli(platform::ReportBand& band);

// The certificate made of a band filled for the control report: the design's
// titles and signatures with room for the stamp and the signature, the texts
// beside their headings with their fields filled from `dane` (each cut at
// the next heading), the uncertainty's components, the results table with
// its U and each requirement's verdict, the decision rule and the statement
// of conformity that follows `ocena`, no chart. `obciete` gets the names of
// the items cut.
platform::ReportBand swiadectwo(const platform::ReportBand& raport, const TekstySwiadectwa& teksty,
                                const OcenaSwiadectwa& ocena, const DaneSwiadectwa& dane,
                                QStringList* obciete = nullptr);

// The certificate of the check as it is printed now: with the data saved
// for it and their budget (or the budget in force when none are saved) and
// the lab's saved texts. `ostrzezenia` gets why the data could not be read.
platform::ReportBand swiadectwoSprawdzenia(const platform::ReportBand& raport, const SprawdzenieNaSwiadectwie& s,
                                           QStringList* ostrzezenia = nullptr, QStringList* obciete = nullptr);

// The least room left for the stamp and the signature above their captions, in mm.
inline constexpr double kMiejsceNaPodpis = 30.0;

}  // namespace reports
