// Listing and loading through the index of where each gauge's checks lie:
// after any change of the file, by the program or by anyone else, they give
// exactly what a whole read of the file gives.

#include "records/BazaSprawdzen.h"
#include "records/IndeksSprawdzen.h"
#include "support/FaultyDisk.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr int kCzujniki = 4;
// The time every version of the file is given: long enough ago to be
// indexed, and the same for each, so that only what else changed shows.
const QDateTime kDawno = QDateTime::fromSecsSinceEpoch(1577880000);  // 1 January 2020

sprawdzenieRecord rekord(int i) {
    sprawdzenieRecord s;
    s.czujnik = (i * 7) % kCzujniki;
    s.nrDokumentu = QStringLiteral("DK/%1").arg(100 + i);
    s.data = QStringLiteral("0%1.05.2024").arg(1 + i % 9);
    s.sprawdzajacy = i % 2 ? QStringLiteral("Nowak") : QStringLiteral("Łukasz Żółć");
    for (int k = 0; k < 80; ++k) s.odchylki.push_back((i * 13 + k * 5) % 41 - 20);
    s.parametry = {QStringLiteral("1,2"), QStringLiteral("-"), QStringLiteral("0,3"), QStringLiteral("-"),
                   QStringLiteral("-")};
    s.wyniki = {i, 2, 3, 4, 5, 6};
    return s;
}

// 60 checks of the four gauges interleaved, about 20 kB: a line in the
// middle lies far from both ends of the file.
QByteArray baza(int rekordy = 60, const char* koniecLinii = "\r\n") {
    QByteArray out = PustaBazaSprawdzen();
    for (int i = 0; i < rekordy; ++i) out += koniecLinii + LiniaSprawdzenia(rekord(i));
    return out;
}

// Everything the check list shows of a gauge and every check it loads.
struct Widok {
    bool wczytano = false;
    std::vector<std::tuple<QString, QString, QString>> lista;
    std::vector<std::tuple<QString, QString, QString, TOdchylki, TParametry, TWyniki>> sprawdzenia;
    bool operator==(const Widok& o) const {
        return wczytano == o.wczytano && lista == o.lista && sprawdzenia == o.sprawdzenia;
    }
    bool operator!=(const Widok& o) const { return !(*this == o); }
};

Widok widok(int czujnik) {
    Widok w;
    std::vector<PozycjaSprawdzenia> l;
    w.wczytano = WczytajListeSprawdzen(czujnik, l);
    for (const PozycjaSprawdzenia& p : l) {
        w.lista.emplace_back(p.nrDokumentu, p.data, p.sprawdzajacy);
        std::optional<sprawdzenieRecord> s;
        EXPECT_TRUE(WczytajSprawdzenie(czujnik, p.nrDokumentu, p.data, p.sprawdzajacy, s));
        if (s)
            w.sprawdzenia.emplace_back(s->nrDokumentu, s->data, s->sprawdzajacy, s->odchylki, s->parametry, s->wyniki);
    }
    return w;
}

// What a whole read of the file as it is gives, with no index to go by.
Widok widokCalegoPliku(int czujnik) {
    indeksBazySprawdzen().uniewaznij();
    return widok(czujnik);
}

// Reads that touch the given bytes of the file fail, as a bad sector would.
class ZlySektor : public FaultyDisk {
public:
    qint64 od = 0, do_ = 0;
    qint64 readable(const QString& path, qint64 offset, qint64 size) override {
        if (path.endsWith(QStringLiteral("sprawdze.tvr")) && offset < do_ && offset + size > od)
            return offset < od ? od - offset : -1;
        return size;
    }
};

class IndeksBazySprawdzen : public ::testing::Test {
public:
    void SetUp() override { indeksBazySprawdzen().uniewaznij(); }
    void TearDown() override { indeksBazySprawdzen().uniewaznij(); }

    QString sciezka() const { return dane.path("sprawdze.tvr"); }
    void postarz() {
        QFile f(sciezka());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(kDawno, QFileDevice::FileModificationTime));
    }
    // Bytes changed in place, in the same file, by another program.
    void nadpisz(qint64 gdzie, const QByteArray& bajty) {
        QFile f(sciezka());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(gdzie));
        ASSERT_EQ(f.write(bajty), bajty.size());
    }
    // The first byte of record i of the file as baza() writes it.
    qint64 poczatekRekordu(int i) const {
        const QByteArray b = baza(i);
        return b.size() + 2;
    }
    // The file indexed: every gauge listed once from a file old enough.
    void zindeksuj() {
        postarz();
        for (int g = 0; g < kCzujniki; ++g) widok(g);
        ASSERT_TRUE(indeksBazySprawdzen().wazny());
    }
    // Until the file system's clock has moved on from the file's last change:
    // a change within the same tick is what a recent file is not indexed for.
    void poTyknieciuZegara() {
        const QDateTime zmiana = QFileInfo(sciezka()).metadataChangeTime();
        do dane.write("zegar.tvr", "x");
        while (QFileInfo(dane.path("zegar.tvr")).metadataChangeTime() <= zmiana);
    }

    TempDataFolder dane;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(IndeksBazySprawdzen, AfterEveryChangeListingAndLoadingGiveWhatTheWholeFileGives) {
    const TParametry kreski = {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                               QStringLiteral("-")};
    // Record 30 (of gauge 2) lies in the middle, far from both ends.
    const struct {
        const char* co;
        std::function<void(IndeksBazySprawdzen&)> zmien;
    } zmiany[] = {
        {"a check appended",
         [&](IndeksBazySprawdzen&) {
             ASSERT_TRUE(DopiszSprawdzenie(1, QStringLiteral("NOWY"), QStringLiteral("D"), QStringLiteral("S"), {1, 2},
                                           kreski, {}));
         }},
        {"a check deleted",
         [](IndeksBazySprawdzen&) { ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(1, 2))); }},
        {"a gauge deleted", [](IndeksBazySprawdzen&) { ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(0))); }},
        {"outside, same length: a check moved to another gauge",
         [](IndeksBazySprawdzen& t) { t.nadpisz(t.poczatekRekordu(30), "3"); }},
        {"outside, same length: a document number changed",
         [](IndeksBazySprawdzen& t) { t.nadpisz(t.poczatekRekordu(30) + 2, "XX"); }},
        {"outside, same length: the file written anew with two lines swapped",
         [](IndeksBazySprawdzen& t) {
             QByteArray b = PustaBazaSprawdzen();
             for (int i = 0; i < 60; ++i) b += "\r\n" + LiniaSprawdzenia(rekord(i == 30 ? 31 : i == 31 ? 30 : i));
             ASSERT_EQ(b.size(), baza().size());
             QFile f(t.sciezka());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(f.write(b), b.size());
         }},
        {"outside, same length: another file put in its place",
         [](IndeksBazySprawdzen& t) {
             QByteArray b = baza();
             b[t.poczatekRekordu(30)] = '1';
             t.dane.write("inny.tvr", b);
             QFile::remove(t.sciezka());
             ASSERT_TRUE(QFile::rename(t.dane.path("inny.tvr"), t.sciezka()));
         }},
        {"outside, shorter", [](IndeksBazySprawdzen& t) { t.dane.write("sprawdze.tvr", baza(45)); }},
        {"outside, longer", [](IndeksBazySprawdzen& t) { t.dane.write("sprawdze.tvr", baza(75)); }},
        {"outside, LF line ends", [](IndeksBazySprawdzen& t) { t.dane.write("sprawdze.tvr", baza(60, "\n")); }},
    };
    // Each gauge is looked at first after the change: a stale index could
    // miss a check that came to it.
    for (const auto& z : zmiany) {
        for (int g = 0; g < kCzujniki; ++g) {
            SCOPED_TRACE(testing::Message() << z.co << ", gauge " << g);
            indeksBazySprawdzen().uniewaznij();
            dane.write("sprawdze.tvr", baza());
            zindeksuj();
            poTyknieciuZegara();
            z.zmien(*this);
            // Whatever else the change left as it was, the time of the last change is the old one.
            postarz();
            const Widok poZmianie = widok(g);
            const Widok calyPlik = widokCalegoPliku(g);
            ASSERT_TRUE(calyPlik.wczytano);
            EXPECT_EQ(poZmianie, calyPlik);
            // And again from the index made by the whole read after the change.
            ASSERT_TRUE(indeksBazySprawdzen().wazny());
            EXPECT_EQ(widok(g), calyPlik);
        }
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(IndeksBazySprawdzen, AFileChangedTooRecentlyToTellItsVersionsApartIsNotIndexed) {
    dane.write("sprawdze.tvr", baza());
    const Widok przed = widok(2);
    EXPECT_FALSE(indeksBazySprawdzen().wazny());
    // Changed within the same tick of the file system's clock, its stamp may
    // stay as it was: only a whole read sees it.
    nadpisz(poczatekRekordu(30) + 2, "XX");
    const Widok po = widok(2);
    EXPECT_NE(po, przed);
    EXPECT_EQ(po, widokCalegoPliku(2));
}

TEST_F(IndeksBazySprawdzen, ListingReadsOnlyTheGaugesOwnLines) {
    dane.write("sprawdze.tvr", baza());
    zindeksuj();
    const Widok dwa = widok(2);
    // A bad sector under record 31 (of gauge 1): the other gauges' checks are
    // still listed and loaded, gauge 1's listing fails and says so.
    ZlySektor dysk;
    dysk.od = poczatekRekordu(31);
    dysk.do_ = poczatekRekordu(32) - 2;
    EXPECT_EQ(widok(2), dwa);
    EXPECT_TRUE(dialogs.messages.empty());
    std::vector<PozycjaSprawdzenia> lista = {PozycjaSprawdzenia{}};
    EXPECT_FALSE(WczytajListeSprawdzen(1, lista));
    EXPECT_EQ(lista.size(), 1u) << "a failed listing leaves the caller's list alone";
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("Nie można otworzyć pliku sprawdze.tvr")}));
}
