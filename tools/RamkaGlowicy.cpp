/*
 * Builds the byte frames the head simulator writes to its pseudo-terminal, and checks that a frame
 * layout can be read at all. ramkaOdczytu first runs bladUkladu on the layout, then odczytGlowicy
 * on the typed text. Only when both pass does it put the channel prefix up to the reading's start,
 * right-align the reading in its field, pad past the threshold and end with CR LF. Any failure
 * leaves bajty empty and a message in blad. pokazRamke turns a finished frame into a quoted,
 * escaped line for the console.
 */
#include "RamkaGlowicy.h"

#include <QRegularExpression>

namespace symulatorGlowicy {

QString bladUkladu(const plikiGlowicy::UkladRamki& uklad) {
    if (uklad.start < 1) return QStringLiteral("początek odczytu %1 jest mniejszy niż 1").arg(uklad.start);
    if (uklad.dlugosc < 1) return QStringLiteral("długość odczytu %1 jest mniejsza niż 1").arg(uklad.dlugosc);
    // The frame must be longer than the threshold to be read at all, and the
    // whole of it has to come in one read, or its tail is taken as the next frame.
    const int koniecOdczytu = uklad.start - 1 + uklad.dlugosc;
    // With start 4 and length 8 the reading ends at character 11, so with CR LF the frame needs 13
    // bytes, and these must fit within kNajdluzszaRamka.
    if (koniecOdczytu + 2 > plikiGlowicy::kNajdluzszaRamka)
        return QStringLiteral(
                   "odczyt kończy się na znaku %1, a z CR LF nie mieści się w %2 bajtach, które program "
                   "czyta naraz")
            .arg(koniecOdczytu)
            .arg(plikiGlowicy::kNajdluzszaRamka);
    // ramkaOdczytu pads every frame to at least prog + 1 bytes, so a prog of kNajdluzszaRamka or
    // more would need a frame longer than one read.
    if (uklad.prog >= plikiGlowicy::kNajdluzszaRamka)
        return QStringLiteral("próg %1 wymaga ramki dłuższej niż %2 bajtów, które program czyta naraz")
            .arg(uklad.prog)
            .arg(plikiGlowicy::kNajdluzszaRamka);
    return {};
}

QByteArray odczytGlowicy(const QString& tekst) {
    // Accepts "12", "12.", ".5", ",5" or "-0,015"; rejects "1.2.3", a lone sign and empty text. It
    // is static, so the pattern is built only once.
    static const QRegularExpression liczba(QStringLiteral("^[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)$"));
    const QString odczyt = tekst.trimmed();
    if (!liczba.match(odczyt).hasMatch()) return {};
    // After the match only ASCII characters remain, so toLatin1 loses nothing; "-0,015" becomes
    // "-0.015".
    return odczyt.toLatin1().replace(',', '.');
}

Ramka ramkaOdczytu(const plikiGlowicy::UkladRamki& uklad, const QString& tekst) {
    Ramka r;
    const QString bladU = bladUkladu(uklad);
    if (!bladU.isEmpty()) {
        r.blad = QStringLiteral("Układ ramki jest nie do użycia: ") + bladU + QLatin1Char('.');
        return r;
    }
    const QByteArray odczyt = odczytGlowicy(tekst);
    if (odczyt.isEmpty()) {
        r.blad = QStringLiteral("„%1” nie jest liczbą dziesiętną (np. 0.02523 albo -0.015); nic nie wysłano.")
                     .arg(tekst.trimmed());
        return r;
    }
    // A reading wider than its field would push the CR LF past where the program expects it, so it
    // is refused rather than cut.
    if (odczyt.size() > uklad.dlugosc) {
        r.blad = QStringLiteral(
                     "Odczyt „%1” nie mieści się w ramce: ma długość %2, a pole odczytu %3 (offsety.tvr); "
                     "nic nie wysłano.")
                     .arg(QString::fromLatin1(odczyt))
                     .arg(odczyt.size())
                     .arg(uklad.dlugosc);
        return r;
    }
    // The prefix is cut or padded to start − 1 bytes: start 4 keeps "01A", start 1 leaves nothing,
    // and start 6 gives "01A" followed by two blanks.
    QByteArray ramka = QByteArray(kPrefiksKanalu).leftJustified(uklad.start - 1, ' ', true);
    ramka += odczyt.rightJustified(uklad.dlugosc, ' ');
    // Blanks rather than bytes after CR LF keep one reading one line.
    const int zKoncem = int(ramka.size()) + 2;
    // For example, with start 4, length 8, prog 14 and "0.02523", "01A" + " 0.02523" is 11 bytes.
    // With CR LF that makes 13, which is ≤ 14, so 2 blanks are added and the frame comes to 15
    // bytes, one more than prog.
    if (zKoncem <= uklad.prog) ramka += QByteArray(uklad.prog + 1 - zKoncem, ' ');
    ramka += "\r\n";
    r.bajty = ramka;
    return r;
}

QString pokazRamke(const QByteArray& ramka) {
    QString wynik;
    for (const char c : ramka) {
        // CR and LF show as \r and \n, a quote or backslash gets a backslash before it, and other
        // bytes below 0x20 or from 0x7f show as \xNN.
        if (c == '\r')
            wynik += QStringLiteral("\\r");
        else if (c == '\n')
            wynik += QStringLiteral("\\n");
        else if (c == '"' || c == '\\')
            wynik += QString(QLatin1Char('\\')) + QLatin1Char(c);
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            wynik += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
        else
            wynik += QLatin1Char(c);
    }
    return QLatin1Char('"') + wynik + QLatin1Char('"');
}

}  // namespace symulatorGlowicy
