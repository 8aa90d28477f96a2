// A crash at any moment of an append or an export, for real: the writer runs
// in a child process that ends right after each step of its write in turn,
// and in the middle of each of its writes; the next start's recovery must
// leave the file as it was before or as the write made it, whole, with
// nothing left beside it.

#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "records/RekordySprawdzen.h"
#include "reports/EksportCsv.h"
#include "support/CrashAfterStep.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

TOdchylki seria(int punkty) {
    TOdchylki odchylki(static_cast<size_t>(punkty));
    for (int i = 0; i < punkty; ++i) odchylki[static_cast<size_t>(i)] = (i * 7919) % 2001 - 1000;
    return odchylki;
}

struct Zapis {
    const char* co;
    const char* plik;  // the file the write changes, in the data folder
    QByteArray przed;  // what it holds before; "-" for no file
};

void przygotuj(const TempDataFolder& dir, const Zapis& z) {
    for (const QString& f : QDir(dir.path("")).entryList(QDir::Files)) QFile::remove(dir.path(f));
    if (z.przed != "-") dir.write(z.plik, z.przed);
}

QByteArray stan(const TempDataFolder& dir, const Zapis& z) { return dir.exists(z.plik) ? dir.read(z.plik) : "-"; }

}  // namespace

TEST(CrashInTheMiddle, AnAppendOrExportCutShortAnywhereIsTakenBackWholeByTheNextStart) {
    const Zapis zapisy[] = {
        {"dopisz", "sprawdze.tvr", PustaBazaSprawdzen()},
        {"eksport", "tabela.csv", "Nr dokumentu sprawdzenia: D-0\r\n"},
        {"eksport", "nowa.csv", "-"},
    };
    for (const Zapis& z : zapisy) {
        SCOPED_TRACE(z.plik);
        TempDataFolder dir;
        ScriptedDialogs okna;  // a message would fail the write, never wait for an answer
        const std::function<void()> zapisz = [&] {
            if (QByteArray(z.co) == "dopisz") {
                const TParametry parametry{"0,5", "0,1", "0,1", "1", "1"};
                DopiszSprawdzenie(0, "D-1", "12.01.2026", "Anna Nowak", seria(2000), parametry, TWyniki{});
            } else {
                reports::dopiszBlok(dir.path(z.plik),
                                    reports::bajtyBloku(reports::linieBloku("D-1", "0,001", seria(2000), ';')));
            }
        };
        // One write to its end: the version a completed write leaves, its steps and its writes.
        przygotuj(dir, z);
        QStringList kroki;
        platform::setStepHookForTest([&kroki](const QString& krok) { kroki << krok; });
        int zapisow = 0;
        {
            EndsInTheMiddleOfAWrite licznik(std::numeric_limits<int>::max());
            zapisz();
            zapisow = licznik.calls();
        }
        platform::setStepHookForTest(nullptr);
        const QByteArray po = stan(dir, z);
        ASSERT_NE(po, z.przed);
        ASSERT_TRUE(kroki.contains(QStringLiteral("dopisano ") + z.plik)) << kroki.join(", ").toStdString();
        ASSERT_GE(zapisow, 2);
        EXPECT_TRUE(okna.messages.empty());

        // Cut short after each step, then in the middle of each write.
        for (int i = 0; i < kroki.size() + zapisow; ++i) {
            const std::string gdzie =
                i < kroki.size() ? "after " + kroki[i].toStdString() : "in write " + std::to_string(i - kroki.size());
            przygotuj(dir, z);
            if (i < kroki.size())
                crashAfterStep(i, zapisz, gdzie);
            else
                crashInTheMiddleOfWrite(i - int(kroki.size()), zapisz, gdzie);
            // The next start.
            ASSERT_TRUE(platform::finishInterruptedAppend(dir.path(""))) << gdzie;
            ASSERT_TRUE(platform::finishInterruptedReplacement(dir.path(""))) << gdzie;
            const QByteArray teraz = stan(dir, z);
            EXPECT_TRUE(teraz == z.przed || teraz == po) << gdzie << ": " << teraz.size() << " bytes";
            QStringList zostalo = QDir(dir.path("")).entryList(QDir::Files);
            zostalo.removeAll(z.plik);
            EXPECT_TRUE(zostalo.isEmpty()) << gdzie << ": " << zostalo.join(' ').toStdString();
        }
    }
}
