// A crash in the middle of a long write, for real: the writer is a process of
// its own, killed with SIGKILL at many instants; the next start's recovery
// must leave each file as it was before or as the write made it, whole, with
// nothing left beside it.

#include "platform/TextFiles.h"
#include "records/RekordySprawdzen.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct Zapis {
    const char* co;
    const char* plik;  // the file the write changes, in the data folder
    QByteArray przed;  // what it holds before; "-" for no file
    QStringList argumenty(const TempDataFolder& dir) const {
        if (QByteArray(co) == "dopisz") return {"dopisz", dir.path(""), "1000000"};
        return {"eksport", dir.path(""), dir.path(plik), "1000000"};
    }
};

void przygotuj(const TempDataFolder& dir, const Zapis& z) {
    for (const QString& f : QDir(dir.path("")).entryList(QDir::Files)) QFile::remove(dir.path(f));
    if (z.przed != "-") dir.write(z.plik, z.przed);
}

QByteArray stan(const TempDataFolder& dir, const Zapis& z) { return dir.exists(z.plik) ? dir.read(z.plik) : "-"; }

}  // namespace

TEST(CrashInTheMiddle, AKilledAppendOrExportIsTakenBackWholeByTheNextStart) {
    const Zapis zapisy[] = {
        {"dopisz", "sprawdze.tvr", PustaBazaSprawdzen()},
        {"eksport", "tabela.csv", "Nr dokumentu sprawdzenia: D-0\r\n"},
        {"eksport", "nowa.csv", "-"},
    };
    for (const Zapis& z : zapisy) {
        TempDataFolder dir;
        // One write to its end: the version a completed write leaves, and how long it takes.
        przygotuj(dir, z);
        QProcess proces;
        QElapsedTimer zegar;
        zegar.start();
        proces.start(TARVENA_PRZERWANY_ZAPIS, z.argumenty(dir));
        ASSERT_TRUE(proces.waitForFinished(60000));
        ASSERT_EQ(proces.exitCode(), 0) << proces.readAllStandardError().toStdString();
        const qint64 trwa = zegar.elapsed();
        const QByteArray po = stan(dir, z);
        ASSERT_GT(po.size(), 2000000) << z.plik;

        int przerwane = 0;
        // Until enough kills landed in the middle: on a busy machine a write may finish before its kill.
        for (int proba = 0; proba < 60 && przerwane < 15; ++proba) {
            przygotuj(dir, z);
            proces.start(TARVENA_PRZERWANY_ZAPIS, z.argumenty(dir));
            ASSERT_TRUE(proces.waitForStarted());
            QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(trwa + 1)));
            proces.kill();
            proces.waitForFinished();
            if (proces.exitStatus() == QProcess::CrashExit) ++przerwane;
            // The next start.
            ASSERT_TRUE(platform::finishInterruptedAppend(dir.path(""))) << z.plik;
            ASSERT_TRUE(platform::finishInterruptedReplacement(dir.path(""))) << z.plik;
            const QByteArray teraz = stan(dir, z);
            EXPECT_TRUE(teraz == z.przed || teraz == po)
                << z.plik << " after a kill at try " << proba << ": " << teraz.size() << " bytes";
            QStringList zostalo = QDir(dir.path("")).entryList(QDir::Files);
            zostalo.removeAll(z.plik);
            EXPECT_TRUE(zostalo.isEmpty()) << z.plik << ": " << zostalo.join(' ').toStdString();
        }
        EXPECT_GT(przerwane, 0) << z.plik;
    }
}
