/*
 * Loads, edits and saves the certificate data of one check. daneSprawdzenia asks the store for the
 * data under a check key. When there are none, it returns empty data carrying Form10's saved
 * budget and reports why the file could not be used. TForm11::Edytuj refuses to open without a
 * registration number or over unreadable data. It prefills the reference from the head settings
 * when nothing is saved yet, then fills the widgets. dane_ holds the loaded data and obecny_ the
 * budget in force. The checkbox picks which of the two budgets PokazBudzet describes and
 * Button1Click saves, and the dialog closes only after the store accepts the data.
 */
#include "reports/Unit11.h"

#include "acquisition/PlikUstawien.h"
#include "acquisition/PlikiGlowicy.h"
#include "platform/Conversions.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "reports/Unit10.h"
#include "store/Magazyn.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <tuple>

platform::FormOnFirstUse<TForm11> Form11;

namespace reports {

DaneSwiadectwa daneSprawdzenia(const KluczSwiadectwa& klucz, QString* ostrzezenie, bool* zapisane) {
    // Cleared first, so every path but a found entry reports unsaved data.
    if (zapisane) *zapisane = false;
    std::optional<DaneSwiadectwa> znalezione;
    switch (magazyn::biezacy().daneSwiadectwa(klucz, znalezione)) {
        case OdczytDanychSwiadectw::Wczytano:
            // A readable file with no entry for this key falls through to the defaults, as a
            // missing file does.
            if (znalezione) {
                if (zapisane) *zapisane = true;
                return *znalezione;
            }
            break;
        case OdczytDanychSwiadectw::BrakPliku:
            break;
        case OdczytDanychSwiadectw::ZlyFormat:
            if (ostrzezenie)
                *ostrzezenie = QStringLiteral("Nieprawidlowy format pliku %1: świadectwo nie podaje danych pomiaru.")
                                   .arg(QLatin1String(kPlikDanychSwiadectw));
            break;
        case OdczytDanychSwiadectw::Nieodczytany:
            // Where the data live names what could not be read.
            if (ostrzezenie)
                *ostrzezenie =
                    magazyn::biezacy().opis().isEmpty()
                        ? QStringLiteral("Nie można otworzyć pliku %1: świadectwo nie podaje danych pomiaru.")
                              .arg(QLatin1String(kPlikDanychSwiadectw))
                        : QStringLiteral(
                              "Nie można odczytać danych świadectwa z serwera laboratorium: świadectwo "
                              "nie podaje danych pomiaru.");
            break;
    }
    // Only the key and the budget are set; every other field keeps its default. Reading Form10's
    // budget may trigger its one-time load.
    DaneSwiadectwa d;
    d.klucz = klucz;
    d.budzet = Form10->ZapisanyBudzet();
    return d;
}

}  // namespace reports

namespace {
constexpr int kSzerokosc = 520;
// Edits start at x 190 and are 520 - 190 - 8 = 322 pixels wide.
constexpr int kLewaPola = 190;

// One sentence for Label2. The rule and the model use Form10's test, where only a trimmed "0"
// means the first choice.
QString opisBudzetu(const reports::BudzetNiepewnosci& b) {
    const auto para = [](const QString& co, const QString& U, const QString& k, const char* jednostka) {
        // Both empty means simple acceptance. Otherwise both are printed as typed, even if one is
        // empty; for example U "0,3" and k "2" give ", U nacisku 0,3 N (k = 2)".
        return U.isEmpty() && k.isEmpty()
                   ? QStringLiteral(", %1: prosta akceptacja").arg(co)
                   : QStringLiteral(", U %1 %2 %3 (k = %4)").arg(co, U, QString::fromUtf8(jednostka), k);
    };
    return QStringLiteral(
               "U wzorca %1 µm (k = %2), rozdzielczość odczytu %3 działki, różnica temperatur %4 °C, "
               "różnica współczynników %5·10⁻⁶/K, reguła: %6, model: %7")
               .arg(
                   b.uWzorca, b.kWzorca, b.rozdzielczosc, b.roznicaTemperatur, b.roznicaWspolczynnikow,
                   b.regula.trimmed() == QLatin1String("0") ? QStringLiteral("prosta akceptacja")
                                                            : QStringLiteral("pasmo ochronne równe U"),
                   b.model.trimmed() == QLatin1String("0") ? QStringLiteral("prosty") : QStringLiteral("Monte Carlo")) +
           para(QStringLiteral("nacisku"), b.uNacisku, b.kNacisku, "N") +
           para(QStringLiteral("wskazań"), b.uWskazan, b.kWskazan, "µm");
}

// Empty, or a number with a decimal comma.
bool liczbaAlboNic(const QString& tekst) {
    // Whitespace-only text counts as empty.
    if (tekst.trimmed().isEmpty()) return true;
    try {
        // Only whether the conversion throws matters; its value is discarded.
        platform::StrToFloat(tekst);
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}
}  // namespace

TForm11::TForm11(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Dane świadectwa"));
    platform::setFormLook(this);

    Label1 = platform::makeLabel(this, "Label1", QString(), 8, 8);
    Label1->setWordWrap(true);
    // Two wrapped lines for the check's identity; the fields start at 48, just below.
    Label1->setGeometry(8, 8, kSzerokosc - 16, 34);
    int y = 48;
    const auto pole = [&](const char* nazwa, const char* podpis) {
        platform::makeLabel(this, QString::fromUtf8(podpis), 8, y + 3);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nazwa));
        e->setGeometry(kLewaPola, y, kSzerokosc - kLewaPola - 8, 23);
        y += 30;
        return e;
    };
    Edit1 = pole("Edit1", "Temperatura [°C]");
    Edit2 = pole("Edit2", "Wilgotność względna [%]");
    platform::makeLabel(this, QStringLiteral("Zgłaszający"), 8, y + 3);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Tab leaves the memo instead of inserting a tab, so the keyboard order runs through it.
    Memo1->setTabChangesFocus(true);
    Memo1->setGeometry(kLewaPola, y, kSzerokosc - kLewaPola - 8, 57);
    y += 64;
    Edit3 = pole("Edit3", "Wzorzec - nr fabryczny");
    Edit4 = pole("Edit4", "Wzorzec - nr świadectwa");
    Edit5 = pole("Edit5", reports::kPoleLiczbyOdczytow);
    Label2 = platform::makeLabel(this, "Label2", QString(), 8, y);
    Label2->setWordWrap(true);
    // Label2 gets 64 pixels for the wrapped budget description.
    Label2->setGeometry(8, y, kSzerokosc - 16, 64);
    y += 66;
    CheckBox1 = new QCheckBox(QStringLiteral("Przyjmij obecny budżet niepewności"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, y, kSzerokosc - 16, 20);
    // Toggling redraws Label2 so it names the budget that would be saved.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { PokazBudzet(); });
    y += 30;
    std::tie(Button1, Button2) = platform::makeSaveCancelButtons(this, kSzerokosc / 2, y, [this] { Button1Click(); });
    platform::setFixedClientSize(this, kSzerokosc, y + 33);
}

void TForm11::PokazBudzet() {
    // When the kept budget equals the one in force, saving either gives the same numbers, so the
    // one in force is described.
    const bool obecny = CheckBox1->isChecked() || reports::rowneWartosci(dane_.budzet, obecny_);
    Label2->setText((obecny ? QStringLiteral("Z danymi zostanie zapisany obecny budżet niepewności: ")
                            : QStringLiteral("Dane zachowują budżet niepewności, z którym je zapisano: ")) +
                    opisBudzetu(obecny ? obecny_ : dane_.budzet) + QLatin1Char('.'));
}

int TForm11::Edytuj(const reports::KluczSwiadectwa& klucz) {
    // Nothing is loaded and the dialog is not shown; dane_ keeps its previous data.
    if (klucz.nrEwidencyjny.isEmpty()) {
        platform::ShowWarning(QStringLiteral("Nie wybrano czujnika z listy"));
        return platform::mrCancel;
    }
    QString ostrzezenie;
    bool zapisane = false;
    dane_ = reports::daneSprawdzenia(klucz, &ostrzezenie, &zapisane);
    // Any warning means the data could not be read, so the dialog is not shown and no save can
    // overwrite them.
    if (!ostrzezenie.isEmpty()) {
        // Data that cannot be read cannot be kept: nothing is written over them.
        platform::ShowUnreadFileKept(QLatin1String(reports::kPlikDanychSwiadectw));
        return platform::mrCancel;
    }
    // Refreshed on each opening, so a budget saved in Form10 since the last opening is the one
    // offered.
    obecny_ = Form10->ZapisanyBudzet();
    // A check without data yet: the reference the head's settings name.
    if (!zapisane) {
        const plikiGlowicy::LiniaDanych l = plikiGlowicy::czytajLinieDanych(
            platform::dataPath(QLatin1String(plikiGlowicy::kPlikUstawien)), plikiGlowicy::kNaglowekUstawien);
        plikiGlowicy::UstawieniaGlowicy glowica;
        // If the settings cannot be read or parsed, the reference fields stay empty from the
        // default data.
        if (l.stan == plikiGlowicy::LiniaDanych::Stan::Wczytano && plikiGlowicy::ustawieniaZLinii(l.linia, glowica)) {
            dane_.wzorzecNr = glowica.nrFabryczny;
            dane_.wzorzecSwiadectwo = glowica.nrSwiadectwa;
        }
    }
    Label1->setText(QStringLiteral("Sprawdzenie nr %1 z dnia %2, sprawdzający %3; czujnik nr ewidencyjny %4.")
                        .arg(klucz.nrDokumentu, klucz.data, klucz.sprawdzajacy, klucz.nrEwidencyjny));
    Edit1->setText(dane_.temperatura);
    Edit2->setText(dane_.wilgotnosc);
    Memo1->setPlainText(dane_.zglaszajacy);
    Edit3->setText(dane_.wzorzecNr);
    Edit4->setText(dane_.wzorzecSwiadectwo);
    Edit5->setText(dane_.liczbaOdczytow);
    CheckBox1->setChecked(false);
    // Unchecked on each opening, and hidden when both budgets are equal, where the choice would
    // change nothing.
    CheckBox1->setVisible(!reports::rowneWartosci(dane_.budzet, obecny_));
    PokazBudzet();
    return platform::runModalOverActiveWindow(*this);
}

void TForm11::Button1Click() {
    // Only these two fields must be numbers, and either may be left blank.
    const std::pair<QLineEdit*, const char*> liczby[] = {{Edit1, "Temperatura [°C]"},
                                                         {Edit2, "Wilgotność względna [%]"}};
    for (const auto& [e, nazwa] : liczby)
        if (!liczbaAlboNic(e->text())) {
            platform::ShowWarning(QStringLiteral("Pole \"%1\" zawiera \"%2\". Wpisz liczbę z przecinkiem dziesiętnym "
                                                 "(np. 20,5) albo zostaw je puste.")
                                      .arg(QString::fromUtf8(nazwa), e->text()));
            e->setFocus();
            return;
        }
    // The count is trimmed and must be empty or a whole number within the kNajmniejOdczytow to
    // kNajwiecejOdczytow range.
    if (!reports::liczbaOdczytowRozrzutu(Edit5->text().trimmed())) {
        platform::ShowWarning(QStringLiteral("Pole \"%1\" zawiera \"%2\". Wpisz liczbę całkowitą od %3 do %4 albo "
                                             "zostaw je puste.")
                                  .arg(QString::fromUtf8(reports::kPoleLiczbyOdczytow), Edit5->text())
                                  .arg(reports::kNajmniejOdczytow)
                                  .arg(reports::kNajwiecejOdczytow));
        Edit5->setFocus();
        return;
    }
    // Built from dane_, so the key and any field the dialog does not show carry over.
    reports::DaneSwiadectwa d = dane_;
    d.temperatura = Edit1->text().trimmed();
    d.wilgotnosc = Edit2->text().trimmed();
    // Memo text is kept untrimmed, with its line breaks.
    d.zglaszajacy = Memo1->toPlainText();
    d.wzorzecNr = Edit3->text().trimmed();
    d.wzorzecSwiadectwo = Edit4->text().trimmed();
    d.liczbaOdczytow = Edit5->text().trimmed();
    // Left unchecked, the data keep the budget they were saved with.
    if (CheckBox1->isChecked()) d.budzet = obecny_;
    // Saved, a line of the older form takes the present one, its budget's numbers as they were.
    d.budzet.bezModelu = false;
    // A failed write leaves the dialog open and dane_ unchanged.
    if (!magazyn::biezacy().zapiszDaneSwiadectwa(d)) return;
    dane_ = d;
    done(platform::mrOk);
}
