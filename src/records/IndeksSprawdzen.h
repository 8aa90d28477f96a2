#pragma once
// Where each gauge's records lie in the check database, so that listing a
// gauge's checks and loading one read that gauge's lines only, not the whole
// file. The index is made by a whole read of the file and used only while
// the file is the very version that was read: the same file (a replacement
// puts another in place), the same length, the same times of change, the
// same first and last bytes. Every write of the program drops it as well.
// A file whose last change is too recent is not indexed at all: a change
// within the same tick of the file system's clock would leave its stamp as
// it was.

#include "platform/TextFiles.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

class IndeksSprawdzen {
public:
    // One record line, without its line end.
    struct Miejsce {
        qint64 poczatek;
        qint32 dlugosc;
    };
    // The coarsest clock of a file system the data folder may lie on (FAT
    // keeps times to 2 s), with room for a share's clock running ahead.
    static constexpr qint64 kMarginesNs = 3'000'000'000;

    explicit IndeksSprawdzen(qint64 marginesNs = kMarginesNs) : marginesNs_(marginesNs) {}

    // A whole read of the file begins: the index is made anew from its lines.
    void zacznij(const QString& sciezka, const platform::FileStamp& stamp);
    // Each record line of that read, in file order.
    void dodaj(int czujnik, qint64 poczatek, qsizetype dlugosc);
    // The whole read went through without a failure: the index is kept when
    // the file's stamp can be trusted. The reader is the one that read it.
    void zakoncz(platform::LineReader& czytnik);
    void uniewaznij();

    enum class Odczyt {
        Przeczytano,  // every line of the gauge was handed over
        Nieaktualny,  // no index of this version of the file: read it whole
        Blad,         // a read failed: nothing handed over counts
    };
    // Hands the gauge's record lines over in file order, read where the index
    // says they lie, when the index is one of the file open in `czytnik` (just
    // opened, nothing read yet). Lines that are not where the index says (a
    // change the stamp did not show) make it Nieaktualny, and the index goes.
    Odczyt czytaj(platform::LineReader& czytnik, const QString& sciezka, int czujnik,
                  const std::function<void(QByteArrayView)>& naRekordzie);

    bool wazny() const { return wazny_; }

private:
    bool podpis(platform::LineReader& czytnik, quint64& wynik) const;

    // A line of the whole read, in file order, until they are sorted by gauge.
    struct Wpis {
        qint32 czujnik;
        qint32 dlugosc;
        qint64 poczatek;
    };

    qint64 marginesNs_;
    QString sciezka_;
    platform::FileStamp stamp_;
    quint64 podpis_ = 0;
    bool budowany_ = false;
    bool wazny_ = false;
    std::vector<Wpis> wpisy_;
    // The lines of gauge g are miejsca_[pierwsze_[g]] up to miejsca_[pierwsze_[g + 1]].
    std::vector<Miejsce> miejsca_;
    std::vector<size_t> pierwsze_;
};

// The index of the data folder's sprawdze.tvr.
IndeksSprawdzen& indeksBazySprawdzen();
