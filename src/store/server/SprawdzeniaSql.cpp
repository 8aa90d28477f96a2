#include "store/server/SprawdzeniaSql.h"

#include "store/server/Wiersze.h"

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
        s.nrDokumentu = q.value(1).toString();
        s.data = q.value(2).toString();
        s.sprawdzajacy = q.value(3).toString();
        if (!zTablicy(q.value(4).toString(), s.odchylki)) {
            blad = QStringLiteral("Nieczytelne odchyłki sprawdzenia %1 z %2.").arg(s.nrDokumentu, s.data);
            return false;
        }
        for (int i = 0; i < static_cast<int>(s.parametry.size()); ++i)
            s.parametry[i] = q.value(1 + kPierwszyParametr + i).toString();
        for (int i = 0; i < static_cast<int>(s.wyniki.size()); ++i)
            s.wyniki[i] = q.value(1 + kPierwszyWynik + i).toInt();
        if (!naSprawdzeniu(id, s, blad)) return false;
    }
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
