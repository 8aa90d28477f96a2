/*
 * Builds what a certificate states for one check. ocenaSwiadectwa judges each of the eleven table
 * rows. trescSwiadectwa turns that verdict and the lab's texts into printed rows, filled
 * description blocks and a statement of conformity. zbudujSwiadectwo runs both for a stored check
 * and adds the preview's warnings. The results and requirements columns come from wynikiRaportu
 * and wymaganiaRaportu, which the judgement, the text and the 4·U warning all index by the same
 * row number. The six figures and their expanded uncertainty are compared in tenths, so
 * whole-number results and requirements are multiplied by ten first.
 */
#include "reports/Swiadectwo.h"

#include "check/Ocena.h"
#include "platform/Conversions.h"
#include "platform/Errors.h"

namespace reports {

namespace {

// Turns this file's UTF-8 literals, which hold Polish letters, into QString.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Indexed like both columns: rows 0 to 4 are the five typed parameters, rows 5 to 10 the six
// figures.
const char* const kNazwyWierszy[11] = {
    "Nacisk pomiarowy - wartość maksymalna [N]",
    "Zakres rozrzutu wartości nacisku [N]",
    "Histereza nacisku pomiarowego [N]",
    "Zmiana wskazań pod działaniem siły bocznej",
    "Zakres rozrzutu wskazań",
    "Histereza pomiarowa",
    "Błąd w pełnym zakresie pomiarowym",
    "Błąd dla 2 obrotów",
    "Błąd dla 1 obrotu",
    "Błąd dla 0,5 obrotu",
    "Błąd dla 0,1 obrotu",
};

// Rows 0 to 4 copy the typed parameter texts; rows 5 to 10 print wyniki[0] to wyniki[5] as
// numbers.
std::array<QString, 11> wynikiRaportu(const TParametry& parametry, const TWyniki& wyniki) {
    std::array<QString, 11> out;
    for (int k = 0; k < 5; ++k) out[k] = parametry[k];
    for (int k = 0; k < 6; ++k) out[5 + k] = QString::number(wyniki[k]);
    return out;
}

// Row 0 joins the two force limits, e.g. "0,5" and "1,5" give "0,5 - 1,5". The other rows copy the
// gauge's fields, so a requirement is whatever text the register holds.
std::array<QString, 11> wymaganiaRaportu(const czujnikRecord& c) {
    return {c.naciskOd + QStringLiteral(" - ") + c.naciskDo,
            c.rozrzutNacisku,
            c.histerezaNacisku,
            c.zmianaWskazan,
            c.rozrzutWskazan,
            c.histereza,
            c.bladPelnyZakres,
            c.blad2Obr,
            c.blad1Obr,
            c.blad05Obr,
            c.blad01Obr};
}

OcenaSwiadectwa ocenaSwiadectwa(const czujnikRecord& czujnik, const TWyniki& wyniki, const TParametry& parametry,
                                const LiczbyBudzetu& budzet) {
    OcenaSwiadectwa o;
    o.regula = budzet.regula;
    o.jednostka = czujnik.jednostka;
    // The uncertainty is worked out from the budget, the gauge and the typed scatter of
    // indications (row 4). Only when it includes repeatability is that scatter kept for the table.
    o.niepewnosc = obliczNiepewnosc(budzet, czujnik, parametry[4]);
    if (o.niepewnosc && o.niepewnosc->zPowtarzalnoscia) o.rozrzutWskazan = parametry[4];
    const std::array<QString, 11> wynik = wynikiRaportu(parametry, wyniki);
    const std::array<QString, 11> wymaganie = wymaganiaRaportu(czujnik);
    for (int wiersz = 0; wiersz < 11; ++wiersz) {
        int znak = wiersz - 4;  // rows 6 to 11: requirements 1 to 6
        // An entry of kWymaganiaParametrow for this row replaces the default flag number. Rows 0
        // to 4 get the czekboksy position they are judged by this way.
        for (const WymaganieParametru& w : kWymaganiaParametrow)
            if (w.parametr == wiersz) znak = w.znak;
        // Starts undetermined, so a throw below, or the guard-band rule with no uncertainty,
        // leaves the row Nieokreslone and names it.
        Spelnienie s = Spelnienie::Nieokreslone;
        try {
            // A requirement not in force skips the rest of the loop. Its row keeps the value the
            // array was built with and goes into neither list.
            if (!wymaganieWlaczone(czujnik.czekboksy, znak)) continue;
            if (wiersz < 5) {
                // A parameter carries no budget: judged as the main window judges it.
                czujnikRecord jedno = czujnik;
                // Only one flag is set, so spelniaWymagania judges this parameter alone; e.g. znak
                // 3 gives "00100000000".
                jedno.czekboksy = QString(11, QLatin1Char('0'));
                jedno.czekboksy[znak - 1] = QLatin1Char('1');
                s = spelniaWymagania(jedno, wyniki, parametry) ? Spelnienie::Spelnia : Spelnienie::NieSpelnia;
            } else {
                // Both sides go to tenths to match rozszerzonaDziesiate. A result of 3 against a
                // requirement of 4 with U of 15 tenths becomes ocenZPasmem(30, 40, 15); the simple
                // rule passes a band of 0.
                const int r = platform::StrToInt(wymaganie[wiersz]);
                const int f = wyniki[wiersz - 5];
                if (budzet.regula == Regula::Prosta)
                    s = ocenZPasmem(f * 10, r * 10, 0);
                else if (o.niepewnosc)
                    s = ocenZPasmem(f * 10, r * 10, o.niepewnosc->rozszerzonaDziesiate);
            }
        } catch (const platform::Exception&) {
            // A flag past a hand-cut czekboksy, or a text that is no number:
            // the requirement cannot be judged.
        }
        o.wiersze[wiersz] = s;
        const QString opis =
            q("%1: %2 (wymaganie: %3)").arg(q(kNazwyWierszy[wiersz]), wynik[wiersz], wymaganie[wiersz]);
        if (s == Spelnienie::NieSpelnia) o.niespelnione << opis;
        // Named only: the table beside gives the figures, and all six may be undetermined.
        if (s == Spelnienie::Nieokreslone) o.nieokreslone << q(kNazwyWierszy[wiersz]);
    }
    // One row not met outweighs any undetermined ones. Brak is never chosen here, so a judged
    // gauge always gets Spelnia, NieSpelnia or Nieokreslony.
    o.werdykt = !o.niespelnione.isEmpty()   ? OcenaSwiadectwa::Werdykt::NieSpelnia
                : !o.nieokreslone.isEmpty() ? OcenaSwiadectwa::Werdykt::Nieokreslony
                                            : OcenaSwiadectwa::Werdykt::Spelnia;
    return o;
}

QString opisReguly(Regula regula) {
    return regula == Regula::Prosta ? q("prosta akceptacja, bez pasma ochronnego (ILAC-G8)")
                                    : q("akceptacja z pasmem ochronnym równym niepewności U (ISO 14253-1)");
}

namespace {

const QString kBezWartosci = QStringLiteral("........");

// A value that is empty or only whitespace prints as the dots of kBezWartosci.
QString albo(const QString& wartosc) { return wartosc.trimmed().isEmpty() ? kBezWartosci : wartosc; }

// In the certificate's own figures a decimal comma, as the lab writes them.
QString liczba2(double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Inch gauges state U in hundred-thousandths of an inch; any other unit, "mm" included, in
// micrometres.
QString jednostkaU(const QString& jednostka) {
    return jednostka == QLatin1String("cal") ? q("× 0,00001 cala") : q("µm");
}

}  // namespace

QString wypelnijPola(const QString& tekst, const DaneSwiadectwa& dane, const OcenaSwiadectwa& ocena) {
    // A text with no brace holds no field and comes back unchanged.
    if (!tekst.contains(QLatin1Char('{'))) return tekst;
    QString wzorzec;
    // The standard's line appears when either its number or its certificate is given, and the
    // missing half prints as dots. With neither, the field itself prints as dots.
    if (!dane.wzorzecNr.trimmed().isEmpty() || !dane.wzorzecSwiadectwo.trimmed().isEmpty())
        wzorzec =
            q("nr fabr. %1, świadectwo wzorcowania nr %2").arg(albo(dane.wzorzecNr), albo(dane.wzorzecSwiadectwo));
    // U is dziesiate of the expanded uncertainty followed by its unit; with no uncertainty it is
    // empty and so prints as dots.
    const QString u = ocena.niepewnosc ? dziesiate(ocena.niepewnosc->rozszerzonaDziesiate) + QLatin1Char(' ') +
                                             jednostkaU(ocena.jednostka)
                                       : QString();
    // {k} is always 2, the coverage factor opisNiepewnosci states too.
    const std::pair<const char*, QString> pola[] = {
        {"{temperatura}", dane.temperatura},
        {"{wilgotnosc}", dane.wilgotnosc},
        {"{zglaszajacy}", dane.zglaszajacy},
        {"{wzorzec}", wzorzec},
        {"{U}", u},
        {"{k}", QStringLiteral("2")},
        {"{regula}", opisReguly(ocena.regula)},
    };
    QString out = tekst;
    // Every occurrence of each field is replaced, field by field in the order of the table above.
    for (const auto& [pole, wartosc] : pola) out.replace(QLatin1String(pole), albo(wartosc));
    return out;
}

QString opisNiepewnosci(const OcenaSwiadectwa& ocena) {
    // A certificate with no gauge also gets this sentence, because its default verdict holds no
    // uncertainty.
    if (!ocena.niepewnosc)
        return q("Niepewności nie można obliczyć: jednostka, działka lub zakres czujnika są nieprawidłowe.");
    const SkladoweNiepewnosci& s = *ocena.niepewnosc;
    QString out =
        q("Niepewności standardowe [%1]: wzorzec %2; odczyt %3; temperatura %4")
            .arg(jednostkaBledow(ocena.jednostka), liczba2(s.wzorzec), liczba2(s.odczyt), liczba2(s.temperatura));
    if (s.zPowtarzalnoscia) out += q("; powtarzalność %1").arg(liczba2(s.powtarzalnosc));
    // A figure is the difference of two deviations: hence √2.
    out += q("; złożona u = %1; dla błędu U = 2·√2·u = %2 (k = 2).")
               .arg(liczba2(s.zlozona), dziesiate(s.rozszerzonaDziesiate));
    return out;
}

QString tekstNiezgodnosci(const QString& tekst, const QStringList& niespelnione) {
    // E.g. rows A and B not met join as "A; B". If the marker is absent, the list goes on a new
    // line after the text, or stands alone when the text is empty.
    const QString lista = niespelnione.join(QStringLiteral("; "));
    const QString miejsce = q(kMiejsceNiespelnionych);
    if (tekst.contains(miejsce)) return QString(tekst).replace(miejsce, lista);
    return tekst.isEmpty() ? lista : tekst + QLatin1Char('\n') + lista;
}

Swiadectwo trescSwiadectwa(const OcenaSwiadectwa& ocena, const DaneSwiadectwa& dane, const TekstySwiadectwa& teksty) {
    Swiadectwo s;
    s.ocena = ocena;
    s.rozrzutWskazan = ocena.rozrzutWskazan;
    // One U serves all six figures, or dots when it cannot be worked out.
    const QString u = ocena.niepewnosc ? dziesiate(ocena.niepewnosc->rozszerzonaDziesiate) : kBezWartosci;
    for (int k = 0; k < 11; ++k) {
        // The parameters of force and indication carry no budget.
        s.wiersze[k].niepewnosc = k < 5 ? q("—") : u;
        s.wiersze[k].spelnienie = ocena.wiersze[k];
    }
    // Only the texts before kZgodnosc are descriptions; the two statements and the two texts after
    // them are not put in opisy.
    for (int k = 0; k < kZgodnosc; ++k) s.opisy[k] = wypelnijPola(teksty[k], dane, ocena);
    // Index 5 is the uncertainty block: the lab's text, then the computed components on a line of
    // their own.
    QString& niepewnosc = s.opisy[5];
    niepewnosc =
        niepewnosc.isEmpty() ? opisNiepewnosci(ocena) : niepewnosc + QLatin1Char('\n') + opisNiepewnosci(ocena);
    // The statement follows the verdict of the check under the decision
    // rule, which it names first unless the lab's text names it.
    QString zdanie;
    // The conformity text's label, unless a NieSpelnia verdict switches to the non-compliance
    // label below.
    s.nazwaZgodnosci = q(kPolaSwiadectwa[kZgodnosc].podpis);
    switch (ocena.werdykt) {
        case OcenaSwiadectwa::Werdykt::Spelnia:
            zdanie = teksty[kZgodnosc];
            break;
        case OcenaSwiadectwa::Werdykt::NieSpelnia:
            zdanie = tekstNiezgodnosci(teksty[kNiezgodnosc], ocena.niespelnione);
            s.nazwaZgodnosci = q(kPolaSwiadectwa[kNiezgodnosc].podpis);
            break;
        case OcenaSwiadectwa::Werdykt::Nieokreslony:
            // No lab text covers this case, so the sentence is built here and names the
            // undetermined rows.
            zdanie = q("Nie można stwierdzić zgodności z wymaganiami w zakresie: %1.")
                         .arg(ocena.nieokreslone.join(QStringLiteral(", ")));
            break;
        case OcenaSwiadectwa::Werdykt::Brak:
            // Without a gauge the descriptions are filled but zgodnosc stays empty.
            return s;
    }
    if (!zdanie.contains(QLatin1String("{regula}")))
        zdanie = q("Reguła decyzyjna: %1.\n").arg(opisReguly(ocena.regula)) + zdanie;
    // Filled last, so the lab's statement gets its fields just as the descriptions do.
    s.zgodnosc = wypelnijPola(zdanie, dane, ocena);
    return s;
}

Swiadectwo zbudujSwiadectwo(const SprawdzenieNaSwiadectwie& s, const DaneSwiadectwa& dane,
                            const TekstySwiadectwa& teksty) {
    OcenaSwiadectwa ocena;
    QStringList ostrzezenia;
    // Without a gauge the verdict stays Brak and no warnings are raised.
    if (s.zCzujnikiem) {
        // A saved budget was read whole, so its numbers are there.
        const std::optional<LiczbyBudzetu> budzet = liczbyBudzetu(dane.budzet);
        // When the saved budget gives no numbers, liczbyBudzetu of an empty budget is used, which
        // the header calls the budget in force.
        ocena = ocenaSwiadectwa(s.czujnik, s.wyniki, s.parametry, budzet ? *budzet : *liczbyBudzetu({}));
        // The typed scatter could not be read as a number, so repeatability was left out; the
        // warning quotes what was typed.
        if (ocena.niepewnosc && ocena.niepewnosc->rozrzutNieczytelny)
            ostrzezenia << q("Zakres rozrzutu wskazań \"%1\" nie jest liczbą z przecinkiem dziesiętnym: niepewność "
                             "obliczono bez składowej powtarzalności, jak dla parametru niemierzonego.")
                               .arg(s.parametry[4]);
    }
    Swiadectwo wynik = trescSwiadectwa(ocena, dane, teksty);
    if (s.zCzujnikiem && ocena.niepewnosc) {
        // A requirement under four times the figure's U leaves the
        // conformity to chance: the lab is told which rows, before it issues.
        const std::array<QString, 11> wymaganie = wymaganiaRaportu(s.czujnik);
        QStringList za;
        // Only the six figures: the parameter rows carry no uncertainty.
        for (int wiersz = 5; wiersz < 11; ++wiersz) {
            if (ocena.wiersze[wiersz] == Spelnienie::NieDotyczy) continue;
            try {
                const int r = platform::StrToInt(wymaganie[wiersz]);
                const int u = ocena.niepewnosc->rozszerzonaDziesiate;
                // E.g. requirement 5 is 50 tenths. With U of 15 tenths, 4·U is 60 and the row is
                // named; with U of 12, 48 is not above 50 and it is not.
                if (r * 10 < 4 * u)
                    za << q("%1 (wymaganie %2, U = %3)").arg(q(kNazwyWierszy[wiersz]), wymaganie[wiersz], dziesiate(u));
            } catch (const platform::Exception&) {
                // A requirement that is no number is judged undetermined already.
            }
        }
        if (!za.isEmpty())
            ostrzezenia << q("Niepewność pomiaru jest zbyt duża w stosunku do wymagań (wymaganie mniejsze niż 4·U): "
                             "%1.")
                               .arg(za.join(QStringLiteral("; ")));
    }
    wynik.ostrzezenia = ostrzezenia;
    return wynik;
}

}  // namespace reports
