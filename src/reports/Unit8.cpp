#include "reports/Unit8.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "store/Magazyn.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <tuple>

platform::FormOnFirstUse<TForm8> Form8;

namespace {
constexpr int kSzerokosc = 520;
constexpr int kWysokoscMemo = 57;
constexpr int kOdstep = 64;
// The method's document and the requirements' standard are names, a line or two long.
constexpr int kWysokoscNazwy = 38;
constexpr int kOdstepNazwy = 45;
constexpr int kLewaMemo = 144;
}  // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Treść świadectwa"));
    platform::setFormLook(this);

    zapisane_ = reports::przykladoweTekstySwiadectwa();
    int y = 8;
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) {
        const reports::PoleSwiadectwa& p = reports::kPolaSwiadectwa[k];
        QLabel* podpis = platform::makeLabel(this, QString::fromUtf8(p.podpis), 8, y + 2);
        // A caption longer than its column wraps beside its memo rather than run under it.
        if (podpis->width() > kLewaMemo - 12) {
            podpis->setWordWrap(true);
            podpis->setFixedWidth(kLewaMemo - 12);
            podpis->setFixedHeight(podpis->heightForWidth(kLewaMemo - 12));
        }
        auto* edycja = new QPlainTextEdit(zapisane_[k], this);
        edycja->setObjectName(QString::fromLatin1(p.memo));
        const bool nazwa = k == reports::kMetoda || k == reports::kSpecyfikacja;
        edycja->setGeometry(kLewaMemo, y, kSzerokosc - kLewaMemo - 8, nazwa ? kWysokoscNazwy : kWysokoscMemo);
        memo_[k] = edycja;
        y += nazwa ? kOdstepNazwy : kOdstep;
    }
    Memo1 = memo_[0];
    Memo3 = memo_[1];
    Memo4 = memo_[2];
    Memo5 = memo_[3];
    Memo6 = memo_[4];
    Memo7 = memo_[5];
    Memo8 = memo_[6];
    Memo9 = memo_[7];
    Memo10 = memo_[reports::kMetoda];
    Memo11 = memo_[reports::kSpecyfikacja];
    // The lab's texts may leave to the certificate what it knows of each check.
    const QString pola = QStringLiteral(
        "Świadectwo wypełnia pola {temperatura}, {wilgotnosc}, {zglaszajacy}, {wzorzec} (z \"Dane świadectwa…\"), "
        "{U}, {k} i {regula} (z \"Budżet niepewności…\"); pole bez wartości drukuje jako \"........\".");
    for (QPlainTextEdit* m : memo_) m->setToolTip(pola);
    Memo9->setToolTip(pola + QLatin1Char('\n') +
                      QStringLiteral("W miejscu %1 świadectwo poda niespełnione wymagania z wynikami; bez niego "
                                     "poda je w osobnym wierszu pod tekstem.")
                          .arg(QString::fromUtf8(reports::kMiejsceNiespelnionych)));
    std::tie(Button1, Button2) =
        platform::makeSaveCancelButtons(this, kSzerokosc / 2, y + 4, [this] { Button1Click(); });
    platform::setFixedClientSize(this, kSzerokosc, y + 37);
}

reports::TekstySwiadectwa TForm8::Teksty() const {
    reports::TekstySwiadectwa out;
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) out[k] = memo_[k]->toPlainText();
    return out;
}

void TForm8::UstawTeksty(const reports::TekstySwiadectwa& teksty) {
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) memo_[k]->setPlainText(teksty[k]);
}

const reports::TekstySwiadectwa& TForm8::ZapisaneTeksty() {
    if (!wczytane_) {
        // Once a run: a missing file is reported once, then the samples stand in.
        wczytane_ = true;
        // A file of another format is as good as unread: the samples stand in
        // for it, and the lab's own texts may still be in it.
        const reports::OdczytSwiadectwa odczyt = magazyn::biezacy().wczytajTrescSwiadectwa(zapisane_);
        nieodczytany_ =
            odczyt == reports::OdczytSwiadectwa::Nieodczytany || odczyt == reports::OdczytSwiadectwa::ZlyFormat;
    }
    return zapisane_;
}

int TForm8::Edytuj() {
    // What was typed and then cancelled is not shown again.
    UstawTeksty(ZapisaneTeksty());
    return platform::runModalOverActiveWindow(*this);
}

void TForm8::Button1Click() {
    // The samples stand in for a file that could not be read; they must not replace it.
    if (nieodczytany_) {
        platform::ShowUnreadFileKept(QString::fromLatin1(reports::kPlikSwiadectwa));
        return;
    }
    const reports::TekstySwiadectwa teksty = Teksty();
    if (!magazyn::biezacy().zapiszTrescSwiadectwa(teksty)) return;
    zapisane_ = teksty;
    wczytane_ = true;
    done(platform::mrOk);
}
