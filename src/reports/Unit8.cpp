#include "reports/Unit8.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TForm8* Form8 = nullptr;

namespace {
constexpr int kSzerokosc = 520;
constexpr int kWysokoscMemo = 57;
constexpr int kOdstep = 64;
}  // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Treść świadectwa"));
    platform::setFormLook(this);

    // Neutral samples: each lab writes its own before a certificate is made.
    const struct {
        QPlainTextEdit** memo;
        const char* nazwa;
        const char* podpis;
        const char* tekst;
    } pola[] = {
        {&Memo1, "Memo1", "Przedmiot spr./wzorc.",
         "Czujnik zegarowy o zakresie pomiarowym podanym w tabeli, z działką elementarną podaną w tabeli."},
        {&Memo3, "Memo3", "Zgłaszający", "(nazwa i adres zgłaszającego)"},
        {&Memo4, "Memo4", "Metoda spr./wzorc.",
         "Sprawdzenie wykonano według krajowej instrukcji sprawdzania czujników zegarowych, przez porównanie "
         "wskazań czujnika ze wskazaniami głowicy mikrometrycznej."},
        {&Memo5, "Memo5", "Warunki środowiskowe", "Temperatura: ........ °C\nWilgotność względna: ........ %"},
        {&Memo6, "Memo6", "Spójność pomiarowa",
         "Głowica mikrometryczna nr fabr. ........, świadectwo wzorcowania nr ........, zapewniająca spójność "
         "pomiarową z państwowym wzorcem jednostki długości."},
        {&Memo7, "Memo7", "Niepewność pomiaru",
         "Niepewność rozszerzona: U = ........ przy współczynniku rozszerzenia k = 2 i poziomie ufności "
         "około 95 %."},
        {&Memo8, "Memo8", "Zgodność z wymaganiami",
         "Czujnik spełnia wymagania podane w tabeli wyników w zakresie sprawdzonych parametrów."},
    };
    int y = 8;
    for (const auto& p : pola) {
        platform::makeLabel(this, QString::fromUtf8(p.podpis), 8, y + 2);
        auto* memo = new QPlainTextEdit(QString::fromUtf8(p.tekst), this);
        memo->setObjectName(QString::fromLatin1(p.nazwa));
        memo->setGeometry(144, y, kSzerokosc - 152, kWysokoscMemo);
        *p.memo = memo;
        y += kOdstep;
    }
    Button1 = new QPushButton(QStringLiteral("&Zapisz"), this);
    Button1->setGeometry(kSzerokosc / 2 - 84, y + 4, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Anuluj"), this);
    Button2->setGeometry(kSzerokosc / 2 + 9, y + 4, 75, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    platform::setFixedClientSize(this, kSzerokosc, y + 37);
}
