// A long write for a test to kill in the middle: a check of many points
// appended to the check database, or a large block exported to a CSV file.
//   przerwany_zapis dopisz <data folder> <points>
//   przerwany_zapis eksport <data folder> <csv file> <points>
//   przerwany_zapis napraw <data folder>   (the next start's recovery)
// Exits 0 when the write completed, 1 when it failed, 2 on wrong arguments.

#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "reports/EksportCsv.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
// A message box of the program goes to stderr: there is no one to answer it.
class DoKonsoli : public platform::DialogHandler {
public:
    int message(const platform::Message& m) override {
        std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
        return platform::mrOk;
    }
    int modal(QDialog&) override { return platform::mrCancel; }
};

TOdchylki seria(int punkty) {
    TOdchylki odchylki(static_cast<size_t>(punkty));
    for (int i = 0; i < punkty; ++i) odchylki[static_cast<size_t>(i)] = (i * 7919) % 2001 - 1000;
    return odchylki;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DoKonsoli konsola;
    platform::setDialogHandler(&konsola);
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[1] == "dopisz") {
        platform::setDataFolder(a[2]);
        const TParametry parametry{"0,5", "0,1", "0,1", "1", "1"};
        return DopiszSprawdzenie(0, "D-1", "12.01.2026", "Anna Nowak", seria(a[3].toInt()), parametry, TWyniki{}) ? 0
                                                                                                                  : 1;
    }
    if (a.size() == 5 && a[1] == "eksport") {
        platform::setDataFolder(a[2]);
        const QByteArray blok = reports::bajtyBloku(reports::linieBloku("D-1", "0,001", seria(a[4].toInt()), ';'));
        return reports::dopiszBlok(a[3], blok) == platform::Written::Stored ? 0 : 1;
    }
    if (a.size() == 3 && a[1] == "napraw")
        return platform::finishInterruptedAppend(a[2]) && platform::finishInterruptedReplacement(a[2]) ? 0 : 1;
    return 2;
}
