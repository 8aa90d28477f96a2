/*
 * Runs the laboratory's uncertainty budget dialog. The constructor stacks nine edits and two combo
 * boxes down the window with a running row position. Budzet reads the widgets into a budget and
 * UstawBudzet writes one back. ZapisanyBudzet loads the stored budget once per run and caches it
 * in zapisany_, noting whether the file could not be read. Edytuj fills the dialog from that cache
 * before showing it, and Button1Click validates, writes and refreshes the cache before closing.
 */
#include "reports/Unit10.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "store/Magazyn.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

platform::FormOnFirstUse<TForm10> Form10;

namespace {
// Client width. Edits start at kLewaPola, so each is 470 - 330 - 8 = 132 pixels wide, and rows are
// kWiersz apart.
constexpr int kSzerokosc = 470;
constexpr int kLewaPola = 330;
constexpr int kWiersz = 30;
}  // namespace

TForm10::TForm10(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Budżet niepewności"));
    platform::setFormLook(this);

    // Top of the next row; each helper draws there, then moves it down by kWiersz.
    int y = 10;
    // The field `k` of the file in the edit of that name.
    const auto pole = [&](int k, const char* nazwa) {
        // The caption comes from kPolaBudzetuNiepewnosci[k], so k must index that table; the label
        // sits 3 pixels lower to line up with the 23-pixel edit.
        platform::makeLabel(this, QString::fromUtf8(reports::kPolaBudzetuNiepewnosci[k].nazwa), 8, y + 3);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nazwa));
        e->setGeometry(kLewaPola, y, kSzerokosc - kLewaPola - 8, 23);
        y += kWiersz;
        return e;
    };
    const auto wybor = [&](int k, const char* nazwa, const char* zero, const char* jeden) {
        platform::makeLabel(this, QString::fromUtf8(reports::kPolaBudzetuNiepewnosci[k].nazwa), 8, y + 3);
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nazwa));
        // In the order of the file's numbers.
        c->addItem(QString::fromUtf8(zero));
        c->addItem(QString::fromUtf8(jeden));
        // Combo boxes start further left than the edits, 470 - 170 - 8 = 292 pixels wide, to fit
        // their long item texts.
        c->setGeometry(170, y, kSzerokosc - 170 - 8, 23);
        y += kWiersz;
        return c;
    };
    // k runs 0 to 10 in screen order, so the rows follow the table's order.
    Edit1 = pole(0, "Edit1");
    Edit2 = pole(1, "Edit2");
    Edit3 = pole(2, "Edit3");
    Edit4 = pole(3, "Edit4");
    Edit5 = pole(4, "Edit5");
    ComboBox1 = wybor(5, "ComboBox1", "prosta akceptacja (ILAC-G8)", "pasmo ochronne równe U (ISO 14253-1)");
    ComboBox2 = wybor(6, "ComboBox2", "prosty (U = 2·√2·u)", "Monte Carlo (GUM-S1)");
    // Without a pair its rows are judged by simple acceptance: the dialog says so where the pairs begin.
    QLabel* uwaga = platform::makeLabel(
        this, QStringLiteral("Nacisk i wskazania: zostaw obie wartości puste, by oceniać je prostą akceptacją."), 8,
        y + 3);
    uwaga->setWordWrap(true);
    uwaga->setGeometry(8, y, kSzerokosc - 16, 23);
    // The note row takes 26 pixels; the 4 added back before the buttons keeps them where a full
    // row would put them.
    y += kWiersz - 4;
    Edit6 = pole(7, "Edit6");
    Edit7 = pole(8, "Edit7");
    Edit8 = pole(9, "Edit8");
    Edit9 = pole(10, "Edit9");
    y += 4;
    std::tie(Button1, Button2) = platform::makeSaveCancelButtons(this, kSzerokosc / 2, y, [this] { Button1Click(); });
    // The client height ends 33 pixels below the button row's top.
    platform::setFixedClientSize(this, kSzerokosc, y + 33);
}

reports::BudzetNiepewnosci TForm10::Budzet() const {
    reports::BudzetNiepewnosci b;
    b.uWzorca = Edit1->text().trimmed();
    b.kWzorca = Edit2->text().trimmed();
    b.rozdzielczosc = Edit3->text().trimmed();
    b.roznicaTemperatur = Edit4->text().trimmed();
    b.roznicaWspolczynnikow = Edit5->text().trimmed();
    // The rule and the model are kept as the combo index in text, "0" or "1".
    b.regula = QString::number(ComboBox1->currentIndex());
    b.model = QString::number(ComboBox2->currentIndex());
    b.uNacisku = Edit6->text().trimmed();
    b.kNacisku = Edit7->text().trimmed();
    b.uWskazan = Edit8->text().trimmed();
    b.kWskazan = Edit9->text().trimmed();
    return b;
}

void TForm10::UstawBudzet(const reports::BudzetNiepewnosci& b) {
    Edit1->setText(b.uWzorca);
    Edit2->setText(b.kWzorca);
    Edit3->setText(b.rozdzielczosc);
    Edit4->setText(b.roznicaTemperatur);
    Edit5->setText(b.roznicaWspolczynnikow);
    // Only a trimmed "0" selects the first item; anything else, including empty text, selects the
    // second.
    ComboBox1->setCurrentIndex(b.regula.trimmed() == QLatin1String("0") ? 0 : 1);
    ComboBox2->setCurrentIndex(b.model.trimmed() == QLatin1String("0") ? 0 : 1);
    Edit6->setText(b.uNacisku);
    Edit7->setText(b.kNacisku);
    Edit8->setText(b.uWskazan);
    Edit9->setText(b.kWskazan);
}

const reports::BudzetNiepewnosci& TForm10::ZapisanyBudzet() {
    // Set before reading, so a failed read is not tried again in this run.
    if (!wczytany_) {
        // Once a run: a missing file is reported once, then the shipped budget stands in.
        wczytany_ = true;
        // A file of another format is as good as unread: the shipped budget
        // stands in for it, and the lab's own may still be in it.
        const reports::OdczytBudzetu odczyt = magazyn::biezacy().wczytajBudzet(zapisany_);
        // Any other result leaves saving allowed.
        nieodczytany_ = odczyt == reports::OdczytBudzetu::Nieodczytany || odczyt == reports::OdczytBudzetu::ZlyFormat;
    }
    return zapisany_;
}

int TForm10::Edytuj() {
    // What was typed and then cancelled is not shown again.
    UstawBudzet(ZapisanyBudzet());
    // The result is that of the modal run, mrOk only when Button1Click saved.
    return platform::runModalOverActiveWindow(*this);
}

void TForm10::Button1Click() {
    // The dialog stays open and nothing is written over the file that could not be read.
    if (nieodczytany_) {
        platform::ShowUnreadFileKept(QString::fromLatin1(reports::kPlikBudzetu));
        return;
    }
    const reports::BudzetNiepewnosci b = Budzet();
    QString zlePole;
    // On failure zlePole holds the name of the offending field for the message.
    if (!reports::liczbyBudzetu(b, &zlePole)) {
        platform::ShowWarning(QStringLiteral("Pole \"%1\" musi zawierać liczbę nieujemną z przecinkiem dziesiętnym "
                                             "(np. 0,5); współczynnik rozszerzenia większą od zera.")
                                  .arg(zlePole));
        return;
    }
    // A failed write leaves the dialog open and the cached budget unchanged.
    if (!magazyn::biezacy().zapiszBudzet(b)) return;
    // The cache takes the new budget only after the write succeeds, so later callers of
    // ZapisanyBudzet see it without rereading the file.
    zapisany_ = b;
    wczytany_ = true;
    done(platform::mrOk);
}
