#include "records/IndeksSprawdzen.h"

#include "platform/Errors.h"
#include "records/RekordySprawdzen.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// Gauge numbers are rows of the register; a line naming a larger one is
// read whole every time rather than given a table of that size.
constexpr int kNajwiecejCzujnikow = 1 << 20;
// How much of the file's beginning and end the signature takes.
constexpr qint64 kProbka = 4096;

qint64 terazNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The line read where the index says it lies: the byte before it ends the
// line before, the one after it (if any) begins its line end.
bool naMiejscu(QByteArrayView bajty, const IndeksSprawdzen::Miejsce& m, qint64 rozmiar) {
    if (bajty.size() < m.dlugosc + 1 || bajty[0] != '\n') return false;
    if (bajty.size() == m.dlugosc + 1) return m.poczatek + m.dlugosc == rozmiar;
    const char po = bajty[m.dlugosc + 1];
    return po == '\r' || po == '\n';
}

}  // namespace

void IndeksSprawdzen::zacznij(const QString& sciezka, const platform::FileStamp& stamp) {
    uniewaznij();
    sciezka_ = sciezka;
    stamp_ = stamp;
    budowany_ = stamp.size >= 0;
}

void IndeksSprawdzen::dodaj(int czujnik, qint64 poczatek, qsizetype dlugosc) {
    if (!budowany_) return;
    if (czujnik < 0 || czujnik >= kNajwiecejCzujnikow || dlugosc > std::numeric_limits<qint32>::max()) {
        uniewaznij();
        return;
    }
    wpisy_.push_back({czujnik, static_cast<qint32>(dlugosc), poczatek});
}

void IndeksSprawdzen::zakoncz(platform::LineReader& czytnik) {
    const bool budowany = budowany_;
    budowany_ = false;
    // A version changed this recently may change again unseen by its stamp.
    if (!budowany || czytnik.failed() || terazNs() - stamp_.modifiedNs < marginesNs_ || !podpis(czytnik, podpis_)) {
        uniewaznij();
        return;
    }
    // Sorted by gauge, in file order within each: counted, then placed.
    qint32 najwiekszy = -1;
    for (const Wpis& w : wpisy_) najwiekszy = std::max(najwiekszy, w.czujnik);
    pierwsze_.assign(static_cast<size_t>(najwiekszy) + 2, 0);
    for (const Wpis& w : wpisy_) ++pierwsze_[static_cast<size_t>(w.czujnik) + 1];
    for (size_t g = 1; g < pierwsze_.size(); ++g) pierwsze_[g] += pierwsze_[g - 1];
    miejsca_.resize(wpisy_.size());
    std::vector<size_t> nastepne(pierwsze_.begin(), pierwsze_.end() - 1);
    for (const Wpis& w : wpisy_) miejsca_[nastepne[static_cast<size_t>(w.czujnik)]++] = {w.poczatek, w.dlugosc};
    std::vector<Wpis>().swap(wpisy_);
    wazny_ = true;
}

void IndeksSprawdzen::uniewaznij() {
    wazny_ = false;
    budowany_ = false;
    std::vector<Wpis>().swap(wpisy_);
    std::vector<Miejsce>().swap(miejsca_);
    std::vector<size_t>().swap(pierwsze_);
}

bool IndeksSprawdzen::podpis(platform::LineReader& czytnik, quint64& wynik) const {
    platform::Checksum suma;
    QByteArrayView bajty;
    if (!czytnik.readAt(0, kProbka, bajty)) return false;
    suma.add(bajty.data(), bajty.size());
    if (!czytnik.readAt(std::max<qint64>(0, stamp_.size - kProbka), kProbka, bajty)) return false;
    suma.add(bajty.data(), bajty.size());
    wynik = suma.value();
    return true;
}

IndeksSprawdzen::Odczyt IndeksSprawdzen::czytaj(platform::LineReader& czytnik, const QString& sciezka, int czujnik,
                                                const std::function<void(QByteArrayView)>& naRekordzie) {
    if (!wazny_) return Odczyt::Nieaktualny;
    if (sciezka != sciezka_ || czytnik.stamp() != stamp_) {
        uniewaznij();
        return Odczyt::Nieaktualny;
    }
    quint64 p = 0;
    if (!podpis(czytnik, p)) return Odczyt::Blad;
    if (p != podpis_) {
        uniewaznij();
        return Odczyt::Nieaktualny;
    }
    if (czujnik < 0 || static_cast<size_t>(czujnik) + 1 >= pierwsze_.size()) return Odczyt::Przeczytano;
    for (size_t i = pierwsze_[static_cast<size_t>(czujnik)]; i < pierwsze_[static_cast<size_t>(czujnik) + 1]; ++i) {
        const Miejsce& m = miejsca_[i];
        QByteArrayView bajty;
        // A record never begins the file: the header line does.
        if (m.poczatek >= 1 && !czytnik.readAt(m.poczatek - 1, qint64(m.dlugosc) + 2, bajty)) return Odczyt::Blad;
        bool tenCzujnik = naMiejscu(bajty, m, stamp_.size);
        const QByteArrayView linia = tenCzujnik ? bajty.sliced(1, m.dlugosc) : QByteArrayView();
        try {
            tenCzujnik = tenCzujnik && czujnikLinii(linia) == czujnik;
        } catch (const platform::Exception&) {
            tenCzujnik = false;
        }
        if (!tenCzujnik) {
            uniewaznij();
            return Odczyt::Nieaktualny;
        }
        naRekordzie(linia);
    }
    return Odczyt::Przeczytano;
}

IndeksSprawdzen& indeksBazySprawdzen() {
    static IndeksSprawdzen indeks;
    return indeks;
}
