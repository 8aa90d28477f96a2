#pragma once
// The report form: the one-page control report of a check and its preview.
// Its design is a calibration certificate; the report command switches it to
// the control report each run, and every text keeps what the last run put in.

#include "check/CheckTypes.h"
#include "platform/Forms.h"
#include "platform/Report.h"
#include "reports/Swiadectwo.h"

#include <QObject>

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
// of `tresc` beside their headings (each cut at the next heading), the
// results table with each row's U and verdict, the statement of
// conformity, no chart. `obciete` gets the names of the items cut.
platform::ReportBand swiadectwo(const platform::ReportBand& raport, const Swiadectwo& tresc,
                                QStringList* obciete = nullptr);

// The certificate's pages: the first as swiadectwo() makes it, with every
// text that does not fit in its place printed whole on the next pages under
// its name (its place saying so), then the chart of the deviations on a
// page of its own; "Strona: x/y" on each.
std::vector<platform::ReportBand> stronySwiadectwa(const platform::ReportBand& raport, const Swiadectwo& tresc);

// The certificate of the check as it is printed now: with the data saved
// for it and their budget (or the budget in force when none are saved) and
// the lab's saved texts. `ostrzezenia` gets what the preview must tell.
std::vector<platform::ReportBand> swiadectwoSprawdzenia(const platform::ReportBand& raport,
                                                        const SprawdzenieNaSwiadectwie& s,
                                                        QStringList* ostrzezenia = nullptr,
                                                        QStringList* obciete = nullptr);

// The least room left for the stamp and the signature above their captions, in mm.
inline constexpr double kMiejsceNaPodpis = 30.0;

}  // namespace reports
