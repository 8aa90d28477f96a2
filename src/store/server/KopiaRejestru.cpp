/*
 * Writes and reads the bench's copy of the register as a header line, a description line and the
 * register's UTF-8 text. The description line carries the state, the gauge count and a hex
 * checksum of the text. A read accepts the copy only when that line parses and the checksum
 * matches, so a torn or altered file reads as no copy. The state alone can be read from the file's
 * first 512 bytes without checking the sum.
 */
#include "store/server/KopiaRejestru.h"

#include "platform/DataFolder.h"
#include "platform/TextFiles.h"

#include <QFile>

namespace serwer {

namespace {

constexpr char kNaglowek[] = "Tarvena: kopia rejestru z serwera laboratorium\n";

// The same function makes the sum when writing and when checking, so the two always agree on the
// same bytes.
QByteArray suma(const QByteArray& tresc) {
    platform::Checksum s;
    s.add(tresc.constData(), tresc.size());
    return QByteArray::number(s.value(), 16);
}

// The state, the number of gauges and the checksum the copy's second line
// says, and where its register starts; false for anything else.
bool czytajOpisKopii(const QByteArray& plik, TekstRejestru& r, QByteArray& sumaTresci, qsizetype& tresc) {
    if (!plik.startsWith(kNaglowek)) return false;
    // sizeof counts the terminating NUL, so minus one is the header's length with its '\n': the
    // description line starts right after it.
    const qsizetype poczatek = qsizetype(sizeof(kNaglowek) - 1);
    const qsizetype koniec = plik.indexOf('\n', poczatek);
    if (koniec < 0) return false;
    const QList<QByteArray> pola = plik.mid(poczatek, koniec - poczatek).split(';');
    if (pola.size() != 3 || !pola[0].startsWith("stan=") || !pola[1].startsWith("czujnikow=") ||
        !pola[2].startsWith("suma="))
        return false;
    bool liczba = false;
    // mid(5) skips "stan=", mid(10) skips "czujnikow=", mid(5) skips "suma="; field order is
    // fixed, so "czujnikow=...;stan=..." is refused.
    r.stan = QString::fromLatin1(pola[0].mid(5));
    r.liczba = pola[1].mid(10).toLongLong(&liczba);
    sumaTresci = pola[2].mid(5);
    tresc = koniec + 1;
    // A count that is not a number or is negative, or an empty state, makes the copy unreadable;
    // `tresc` is set even then, but every caller here ignores it on false.
    return liczba && r.liczba >= 0 && !r.stan.isEmpty();
}

}  // namespace

QString sciezkaKopiiRejestru() { return platform::dataPath(QLatin1String(kPlikKopiiRejestru)); }

bool zapiszKopieRejestru(const QString& sciezka, const TekstRejestru& rejestr) {
    const QByteArray tresc = rejestr.tekst.toUtf8();
    QByteArray plik = QByteArray(kNaglowek) + "stan=" + rejestr.stan.toLatin1() +
                      ";czujnikow=" + QByteArray::number(rejestr.liczba) + ";suma=" + suma(tresc) + '\n';
    plik += tresc;
    // Any outcome but Failed counts as written.
    return platform::writeFileAtomically(sciezka, plik) != platform::Written::Failed;
}

bool wczytajKopieRejestru(const QString& sciezka, TekstRejestru& rejestr) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray plik = f.readAll();
    TekstRejestru r;
    QByteArray sumaTresci;
    qsizetype poczatek = 0;
    if (f.error() != QFileDevice::NoError || !czytajOpisKopii(plik, r, sumaTresci, poczatek)) return false;
    const QByteArray tresc = plik.mid(poczatek);
    if (sumaTresci != suma(tresc)) return false;
    r.tekst = QString::fromUtf8(tresc);
    rejestr = std::move(r);
    return true;
}

QString stanKopiiRejestru(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The first two lines are far shorter.
    const QByteArray poczatek = f.read(512);
    TekstRejestru r;
    QByteArray sumaTresci;
    qsizetype tresc = 0;
    // Only the first two lines are checked here, so a copy whose text is torn still reports its
    // state; wczytajKopieRejestru then refuses it.
    return czytajOpisKopii(poczatek, r, sumaTresci, tresc) ? r.stan : QString();
}

}  // namespace serwer
