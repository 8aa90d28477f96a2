#include "store/server/SprawdzeniaSql.h"

#include "store/server/Connection.h"
#include "store/server/Wiersze.h"

#include <QSqlDriver>
#include <QSqlError>

#include <charconv>
#include <climits>
#include <cmath>

namespace serwer {

namespace {

// The columns after the gauge and the order: the texts, the deviations, the
// five parameters and the six figures.
const char* const kKolumny[] = {
    "nr_dokumentu",      "data",           "sprawdzajacy",    "odchylki",  "nacisk_max",        "rozrzut_nacisku",
    "histereza_nacisku", "zmiana_wskazan", "rozrzut_wskazan", "histereza", "blad_pelny_zakres", "blad_2_obr",
    "blad_1_obr",        "blad_05_obr",    "blad_01_obr",
};
constexpr int kPierwszyParametr = 4;
constexpr int kPierwszyWynik = 9;

QStringList kolumny() {
    QStringList k;
    for (const char* nazwa : kKolumny) k << QLatin1String(nazwa);
    return k;
}

// The deviations as an array literal, "{0,-1,2}", bound as one text.
QString tablica(const TOdchylki& odchylki) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(2 + 5 * odchylki.size()));
    out += '{';
    char liczba[16];
    for (size_t i = 0; i < odchylki.size(); ++i) {
        if (i > 0) out += ',';
        out.append(liczba, std::to_chars(liczba, liczba + sizeof liczba, static_cast<int>(odchylki[i])).ptr - liczba);
    }
    out += '}';
    return QString::fromLatin1(out);
}

// The server's text of an integer array: "{1,-2,3}", or "[0:2]={...}" for
// one that does not start at 1.
bool zTablicy(const QString& tekst, TOdchylki& odchylki) {
    const QByteArray bajty = tekst.toLatin1();
    const char* p = bajty.constData();
    const char* const koniec = p + bajty.size();
    while (p < koniec && *p != '{') ++p;
    if (p == koniec) return false;
    ++p;
    odchylki.clear();
    while (p < koniec && *p != '}') {
        int v = 0;
        const auto [dalej, blad] = std::from_chars(p, koniec, v);
        if (blad != std::errc()) return false;
        odchylki.push_back(v);
        p = dalej;
        if (p < koniec && *p == ',') ++p;
    }
    return p < koniec;
}

// A check's columns from the second of the row on, in the order of kKolumny.
bool zWiersza(const QSqlQuery& q, sprawdzenieRecord& s, QString& blad) {
    s.nrDokumentu = q.value(1).toString();
    s.data = q.value(2).toString();
    s.sprawdzajacy = q.value(3).toString();
    if (!zTablicy(q.value(4).toString(), s.odchylki)) {
        blad = QStringLiteral("Nieczytelne odchyłki sprawdzenia %1 z %2.").arg(s.nrDokumentu, s.data);
        return false;
    }
    for (int i = 0; i < static_cast<int>(s.parametry.size()); ++i)
        s.parametry[i] = q.value(1 + kPierwszyParametr + i).toString();
    for (int i = 0; i < static_cast<int>(s.wyniki.size()); ++i) s.wyniki[i] = q.value(1 + kPierwszyWynik + i).toInt();
    return true;
}

// The statements a bench runs at every click and every check stored,
// prepared once on each connection and kept with its driver (they go with
// it): one prepared anew each time costs the server a parse and a plan, and
// the connection two more round trips (PREPARE before, DEALLOCATE after).
enum Przygotowane { kLista, kJedno, kZapis, kLiczbaPrzygotowanych };

QString tekstPolecenia(Przygotowane p) {
    const QString k = kolumny().join(QLatin1String(", "));
    switch (p) {
        case kLista:
            return QStringLiteral(
                "SELECT id, nr_dokumentu, data, sprawdzajacy FROM tarvena.sprawdzenia "
                "WHERE czujnik = ? ORDER BY kolejnosc");
        case kJedno:
            return QStringLiteral("SELECT czujnik, %1 FROM tarvena.sprawdzenia WHERE id = ?").arg(k);
        case kZapis:
        case kLiczbaPrzygotowanych:
            break;
    }
    QStringList wartosci(kolumny().size(), QStringLiteral("?"));
    wartosci[3] = QStringLiteral("?::integer[]");
    return QStringLiteral(
               "INSERT INTO tarvena.sprawdzenia (uuid, czujnik, %1) VALUES (?::uuid, ?, %2) "
               "ON CONFLICT (uuid) DO NOTHING RETURNING id")
        .arg(k, wartosci.join(QLatin1String(", ")));
}

const char kNazwaPrzygotowanych[] = "tarvena-sprawdzenia";

class PrzygotowaneSprawdzen : public QObject {
public:
    explicit PrzygotowaneSprawdzen(QObject* sterownik) : QObject(sterownik) {
        setObjectName(QLatin1String(kNazwaPrzygotowanych));
    }
    std::unique_ptr<QSqlQuery> zapytania[kLiczbaPrzygotowanych];
    std::vector<std::unique_ptr<QSqlQuery>> porzucone;
};

// Runs the statement `p` of this connection with `wartosci`, its rows
// received at once: they are few, and the driver's forward-only reading
// takes them from the server one by one, a third slower for a gauge's
// list. `q` is the statement run, also when it failed, or null when it
// could not be prepared. A connection closed and opened again keeps its
// driver but not its statements: the server's "no such statement" has it
// prepared once more.
bool wykonajPrzygotowane(QSqlDatabase& db, Przygotowane p, const QVariantList& wartosci, QSqlQuery*& q, QString& blad) {
    q = nullptr;
    QSqlDriver* sterownik = db.driver();
    auto* zbior = static_cast<PrzygotowaneSprawdzen*>(
        sterownik->findChild<QObject*>(QLatin1String(kNazwaPrzygotowanych), Qt::FindDirectChildrenOnly));
    if (!zbior) zbior = new PrzygotowaneSprawdzen(sterownik);
    std::unique_ptr<QSqlQuery>& zapytanie = zbior->zapytania[p];
    for (int proba = 0;; ++proba) {
        if (!zapytanie) {
            auto nowe = std::make_unique<QSqlQuery>(db);
            if (!nowe->prepare(tekstPolecenia(p))) {
                blad = slowaSerwera(nowe->lastError());
                return false;
            }
            zapytanie = std::move(nowe);
        }
        for (int i = 0; i < wartosci.size(); ++i) zapytanie->bindValue(i, wartosci[i]);
        q = zapytanie.get();
        if (zapytanie->exec()) return true;
        if (proba == 0 && zapytanie->lastError().nativeErrorCode() == QLatin1String("26000")) {
            // Gone with the session it was prepared in: kept until the
            // driver goes, as freeing it now would ask the server to.
            zbior->porzucone.push_back(std::move(zapytanie));
            continue;
        }
        blad = slowaSerwera(zapytanie->lastError());
        return false;
    }
}

}  // namespace

bool odchylkaDoZapisu(double odchylka) {
    return std::isfinite(odchylka) && std::nearbyint(odchylka) == odchylka && odchylka >= INT_MIN &&
           odchylka <= INT_MAX;
}

WstawianieSprawdzen::WstawianieSprawdzen(QSqlDatabase& db) : db_(db) {
    const QStringList k = QStringList{QStringLiteral("czujnik"), QStringLiteral("kolejnosc")} + kolumny();
    QStringList wartosci(k.size(), QStringLiteral("?"));
    wartosci[2 + 3] = QStringLiteral("?::integer[]");
    wiersze_ = std::make_unique<WstawianieWierszy>(db_, QStringLiteral("tarvena.sprawdzenia"), k, wartosci, 500);
}

WstawianieSprawdzen::~WstawianieSprawdzen() = default;

bool WstawianieSprawdzen::dodaj(qint64 idCzujnika, const sprawdzenieRecord& s, QString& blad) {
    for (const double v : s.odchylki)
        if (!odchylkaDoZapisu(v)) {
            blad = QStringLiteral("Odchyłka %1 nie jest liczbą całkowitą, którą serwer może przechować.").arg(v);
            return false;
        }
    ++liczba_;
    QVariantList w;
    w.reserve(17);
    w << QVariant::fromValue(idCzujnika) << QVariant::fromValue(liczba_) << tekst(s.nrDokumentu) << tekst(s.data)
      << tekst(s.sprawdzajacy) << tablica(s.odchylki);
    for (const QString& p : s.parametry) w << tekst(p);
    for (const int v : s.wyniki) w << v;
    return wiersze_->dodaj(w, blad);
}

bool WstawianieSprawdzen::zakoncz(QString& blad) {
    if (!wiersze_->zakoncz(blad)) return false;
    if (liczba_ == 0) return true;
    QSqlQuery s(db_);
    return wykonaj(s, QStringLiteral("SELECT setval('tarvena.kolejnosc_sprawdzen', ?)"), {QVariant::fromValue(liczba_)},
                   blad);
}

bool wczytajSprawdzenia(QSqlDatabase& db, const NaSprawdzeniu& naSprawdzeniu, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    const QString sql = QStringLiteral("SELECT czujnik, %1 FROM tarvena.sprawdzenia ORDER BY kolejnosc")
                            .arg(kolumny().join(QLatin1String(", ")));
    if (!wykonaj(q, sql, {}, blad)) return false;
    sprawdzenieRecord s;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (!zWiersza(q, s, blad)) return false;
        if (!naSprawdzeniu(id, s, blad)) return false;
    }
    return przeczytanoDoKonca(q, blad);
}

namespace {

const char kBrakSprawdzenia[] = "Tego sprawdzenia nie ma już na serwerze: usunięto je na innym stanowisku.";

}  // namespace

ZapisSprawdzenia zapiszSprawdzenie(QSqlDatabase& db, qint64 idCzujnika, const QString& nrEwidencyjny, const QUuid& uuid,
                                   const sprawdzenieRecord& s, qint64& idSprawdzenia, QString& blad) {
    for (const double v : s.odchylki)
        if (!odchylkaDoZapisu(v)) {
            blad = QStringLiteral("Odchyłka %1 nie jest liczbą całkowitą, którą serwer może przechować.").arg(v);
            return ZapisSprawdzenia::Blad;
        }
    const QString u = uuid.toString(QUuid::WithoutBraces);
    QVariantList w;
    w.reserve(17);
    w << u << QVariant::fromValue(idCzujnika) << tekst(s.nrDokumentu) << tekst(s.data) << tekst(s.sprawdzajacy)
      << tablica(s.odchylki);
    for (const QString& p : s.parametry) w << tekst(p);
    for (const int v : s.wyniki) w << v;
    // One statement, committed by the server as it ends: the row and the
    // benches' notice together or nothing; a failure of the commit is the
    // statement's failure.
    QSqlQuery* q = nullptr;
    if (!wykonajPrzygotowane(db, kZapis, w, q, blad)) {
        // The gauge's row is gone: the reference to it cannot be stored.
        if (q && q->lastError().nativeErrorCode() == QLatin1String("23503")) {
            blad = nrEwidencyjny.isEmpty()
                       ? QStringLiteral(
                             "Czujnika tego sprawdzenia nie ma już na serwerze: usunięto go na innym "
                             "stanowisku. Sprawdzenie nie zostało zapisane.")
                       : QStringLiteral(
                             "Czujnika %1 nie ma już na serwerze: usunięto go na innym stanowisku. "
                             "Sprawdzenie nie zostało zapisane.")
                             .arg(nrEwidencyjny);
            return ZapisSprawdzenia::CzujnikUsuniety;
        }
        return ZapisSprawdzenia::Blad;
    }
    if (q->next()) {
        idSprawdzenia = q->value(0).toLongLong();
        return ZapisSprawdzenia::Zapisane;
    }

    // Stored before, by this very command whose acknowledgement was lost.
    QSqlQuery z = zapytanieWprzod(db);
    if (!wykonaj(z, QStringLiteral("SELECT id, czujnik FROM tarvena.sprawdzenia WHERE uuid = ?::uuid"), {u}, blad))
        return ZapisSprawdzenia::Blad;
    if (!z.next()) {
        if (przeczytanoDoKonca(z, blad))
            blad = QStringLiteral("Serwer nie zapisał sprawdzenia ani nie ma go zapisanego.");
        return ZapisSprawdzenia::Blad;
    }
    if (z.value(1).toLongLong() != idCzujnika) {
        blad = QStringLiteral("Sprawdzenie o tym identyfikatorze jest już zapisane dla innego czujnika.");
        return ZapisSprawdzenia::Blad;
    }
    idSprawdzenia = z.value(0).toLongLong();
    return ZapisSprawdzenia::JuzZapisane;
}

bool listaSprawdzen(QSqlDatabase& db, qint64 idCzujnika, std::vector<SprawdzenieNaLiscie>& lista, QString& blad) {
    QSqlQuery* q = nullptr;
    if (!wykonajPrzygotowane(db, kLista, {QVariant::fromValue(idCzujnika)}, q, blad)) return false;
    lista.clear();
    while (q->next()) {
        SprawdzenieNaLiscie l;
        l.id = q->value(0).toLongLong();
        l.pozycja.nrDokumentu = q->value(1).toString();
        l.pozycja.data = q->value(2).toString();
        l.pozycja.sprawdzajacy = q->value(3).toString();
        lista.push_back(std::move(l));
    }
    return przeczytanoDoKonca(*q, blad);
}

bool wczytajSprawdzenie(QSqlDatabase& db, qint64 idSprawdzenia, sprawdzenieRecord& s, qint64& idCzujnika,
                        QString& blad) {
    QSqlQuery* q = nullptr;
    if (!wykonajPrzygotowane(db, kJedno, {QVariant::fromValue(idSprawdzenia)}, q, blad)) return false;
    if (!q->next()) {
        if (!przeczytanoDoKonca(*q, blad)) return false;
        blad = QString::fromUtf8(kBrakSprawdzenia);
        return false;
    }
    idCzujnika = q->value(0).toLongLong();
    s.czujnik = 0;
    return zWiersza(*q, s, blad);
}

bool usunSprawdzenie(QSqlDatabase& db, qint64 idSprawdzenia, QString& blad) {
    if (!zacznijPolecenie(db, blad)) return false;
    QSqlQuery q(db);
    if (!wykonaj(q,
                 QStringLiteral("DELETE FROM tarvena.sprawdzenia WHERE id = ? "
                                "RETURNING czujnik, nr_dokumentu, data, sprawdzajacy"),
                 {QVariant::fromValue(idSprawdzenia)}, blad)) {
        if (q.lastError().nativeErrorCode() == QLatin1String("42501"))
            blad = QStringLiteral("Sprawdzenia usuwa tylko kierownik laboratorium: serwer odmówił (%1).").arg(blad);
        return porzucPolecenie(db, blad, blad);
    }
    if (!q.next()) return porzucPolecenie(db, blad, QString::fromUtf8(kBrakSprawdzenia));
    const QVariant czujnik = q.value(0);
    const QVariantList klucz{q.value(1), q.value(2), q.value(3)};
    // The data of its certificate leave with it, as in the data folder,
    // unless they may be another's: a check of the same gauge with the same
    // document number, date and checker, or a gauge of the same number.
    QSqlQuery d(db);
    if (!wykonaj(d,
                 QStringLiteral("DELETE FROM tarvena.dane_swiadectw d USING tarvena.czujniki c "
                                "WHERE c.id = ? AND d.nr_ewidencyjny = c.nr_ewidencyjny "
                                "AND (d.nr_dokumentu, d.data, d.sprawdzajacy) = (?, ?, ?) "
                                "AND NOT EXISTS (SELECT 1 FROM tarvena.czujniki i "
                                "WHERE i.nr_ewidencyjny = c.nr_ewidencyjny AND i.id <> c.id) "
                                "AND NOT EXISTS (SELECT 1 FROM tarvena.sprawdzenia s WHERE s.czujnik = c.id "
                                "AND (s.nr_dokumentu, s.data, s.sprawdzajacy) = (?, ?, ?))"),
                 QVariantList{czujnik} + klucz + klucz, blad))
        return porzucPolecenie(db, blad, blad);
    return zatwierdzPolecenie(db, blad);
}

}  // namespace serwer
