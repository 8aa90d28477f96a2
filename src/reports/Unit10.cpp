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
constexpr int kSzerokosc = 470;
constexpr int kLewaPola = 330;
constexpr int kWiersz = 30;
}  // namespace

TForm10::TForm10(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Budżet niepewności"));
    platform::setFormLook(this);

    QLineEdit** pola[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    int y = 10;
    for (int k = 0; k < 5; ++k) {
        platform::makeLabel(this, QString::fromUtf8(reports::kPolaBudzetuNiepewnosci[k].nazwa), 8, y + 3);
        auto* pole = new QLineEdit(this);
        pole->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        pole->setGeometry(kLewaPola, y, kSzerokosc - kLewaPola - 8, 23);
        *pola[k] = pole;
        y += kWiersz;
    }
    platform::makeLabel(this, QString::fromUtf8(reports::kPolaBudzetuNiepewnosci[5].nazwa), 8, y + 3);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // In the order of the file's numbers.
    ComboBox1->addItem(QStringLiteral("prosta akceptacja (ILAC-G8)"));
    ComboBox1->addItem(QStringLiteral("pasmo ochronne równe U (ISO 14253-1)"));
    ComboBox1->setGeometry(170, y, kSzerokosc - 170 - 8, 23);
    y += kWiersz + 4;
    std::tie(Button1, Button2) = platform::makeSaveCancelButtons(this, kSzerokosc / 2, y, [this] { Button1Click(); });
    platform::setFixedClientSize(this, kSzerokosc, y + 33);
}

reports::BudzetNiepewnosci TForm10::Budzet() const {
    reports::BudzetNiepewnosci b;
    b.uWzorca = Edit1->text().trimmed();
    b.kWzorca = Edit2->text().trimmed();
    b.rozdzielczosc = Edit3->text().trimmed();
    b.roznicaTemperatur = Edit4->text().trimmed();
    b.roznicaWspolczynnikow = Edit5->text().trimmed();
    b.regula = QString::number(ComboBox1->currentIndex());
    return b;
}

void TForm10::UstawBudzet(const reports::BudzetNiepewnosci& b) {
    Edit1->setText(b.uWzorca);
    Edit2->setText(b.kWzorca);
    Edit3->setText(b.rozdzielczosc);
    Edit4->setText(b.roznicaTemperatur);
    Edit5->setText(b.roznicaWspolczynnikow);
    ComboBox1->setCurrentIndex(b.regula.trimmed() == QLatin1String("0") ? 0 : 1);
}

const reports::BudzetNiepewnosci& TForm10::ZapisanyBudzet() {
    if (!wczytany_) {
        // Once a run: a missing file is reported once, then the shipped budget stands in.
        wczytany_ = true;
        // A file of another format is as good as unread: the shipped budget
        // stands in for it, and the lab's own may still be in it.
        const reports::OdczytBudzetu odczyt = magazyn::biezacy().wczytajBudzet(zapisany_);
        nieodczytany_ = odczyt == reports::OdczytBudzetu::Nieodczytany || odczyt == reports::OdczytBudzetu::ZlyFormat;
    }
    return zapisany_;
}

int TForm10::Edytuj() {
    // What was typed and then cancelled is not shown again.
    UstawBudzet(ZapisanyBudzet());
    return platform::runModalOverActiveWindow(*this);
}

void TForm10::Button1Click() {
    if (nieodczytany_) {
        platform::ShowUnreadFileKept(QString::fromLatin1(reports::kPlikBudzetu));
        return;
    }
    const reports::BudzetNiepewnosci b = Budzet();
    QString zlePole;
    if (!reports::liczbyBudzetu(b, &zlePole)) {
        platform::ShowWarning(QStringLiteral("Pole \"%1\" musi zawierać liczbę nieujemną z przecinkiem dziesiętnym "
                                             "(np. 0,5); współczynnik rozszerzenia większą od zera.")
                                  .arg(zlePole));
        return;
    }
    if (!magazyn::biezacy().zapiszBudzet(b)) return;
    zapisany_ = b;
    wczytany_ = true;
    done(platform::mrOk);
}
