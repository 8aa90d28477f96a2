// The head simulator: its frames as data, and the tool itself run against a
// real pseudo-terminal read through the program's own port class.

#include "RamkaGlowicy.h"
#include "acquisition/Serial.h"
#include "support/Czekanie.h"
#include "support/Pty.h"
#include "support/TempDataFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using plikiGlowicy::UkladRamki;
using symulatorGlowicy::ramkaOdczytu;

// Builds a layout from the three values offsety.tvr gives: the reading's 1-based start position,
// its field length, and the threshold that the frame's byte count must exceed.
UkladRamki uklad(int start, int dlugosc, int prog) {
    UkladRamki u;
    u.start = start;
    u.dlugosc = dlugosc;
    u.prog = prog;
    return u;
}

struct ZnanaRamka {
    const char* powod;
    UkladRamki uklad;
    const char* odczyt;
    QByteArray ramka;
};

// Example: uklad(1, 8, 7) with "0.02523" (7 characters) pads the reading to the 8-character field
// as " 0.02523" and adds CR LF, giving 10 bytes, which is more than the threshold of 7.
TEST(glowicaRamka, PutsTheReadingWhereTheProgramLooksForIt) {
    const ZnanaRamka przypadki[] = {
        {"a reading shorter than its field is right-aligned, as a head writes it", uklad(1, 8, 7), "0.02523",
         " 0.02523\r\n"},
        {"the shipped layout: one character at the fourth position, after the channel prefix", uklad(4, 1, 5), "5",
         "01A5\r\n"},
        {"a head with a sign and a point at a fixed position", uklad(1, 9, 9), "+00.02523", "+00.02523\r\n"},
        {"a reading after a channel prefix that fills its field exactly", uklad(4, 8, 9), "+0.02523",
         "01A+0.02523\r\n"},
        {"a prefix longer than the room before the reading is cut", uklad(2, 3, 5), "7", "0  7\r\n"},
        {"a prefix shorter than the room before the reading is padded with blanks", uklad(6, 4, 5), "1.5",
         "01A   1.5\r\n"},
        {"a frame no longer than the threshold would never be read: blanks before CR LF make it one byte longer",
         uklad(4, 9, 20), "-0.015", "01A   -0.015       \r\n"},
        {"a decimal comma typed by habit goes out as the head's point", uklad(1, 8, 7), " -0,015 ", "  -0.015\r\n"},
    };
    // Each case checks three things: the exact bytes; that the field cut at start-1 for dlugosc
    // bytes and trimmed equals the typed reading with its comma turned to a point; and that the
    // frame is longer than the threshold.
    for (const ZnanaRamka& p : przypadki) {
        SCOPED_TRACE(p.powod);
        const symulatorGlowicy::Ramka r = ramkaOdczytu(p.uklad, QString::fromLatin1(p.odczyt));
        EXPECT_TRUE(r.blad.isEmpty()) << r.blad.toStdString();
        EXPECT_EQ(r.bajty, p.ramka);
        // What the program cuts out of the frame and how many bytes it waits for.
        EXPECT_EQ(r.bajty.mid(p.uklad.start - 1, p.uklad.dlugosc).trimmed(),
                  QByteArray(p.odczyt).trimmed().replace(',', '.'));
        EXPECT_GT(r.bajty.size(), p.uklad.prog);
    }
}

TEST(glowicaRamka, RefusesWhatTheProgramCouldNotReadAndSaysWhy) {
    struct Odmowa {
        const char* powod;
        UkladRamki uklad;
        const char* odczyt;
        const char* wMeldunku;
    };
    const Odmowa przypadki[] = {
        {"one character too many would be cut by the program", uklad(1, 8, 7), "-0.025234", "-0.025234"},
        {"the shipped one-character field holds no decimal reading", uklad(4, 1, 5), "0.5", "0.5"},
        {"letters are no reading", uklad(1, 8, 7), "abc", "abc"},
        {"two separators are no number", uklad(1, 8, 7), "1.2.3", "1.2.3"},
        {"a sign alone is no number", uklad(1, 8, 7), "-", "„-”"},
        {"a blank inside is no number", uklad(1, 8, 7), "- 1.5", "- 1.5"},
        {"an exponent is not what a head sends", uklad(1, 8, 7), "1e3", "1e3"},
        {"positions count from 1", uklad(0, 8, 7), "1.5", "mniejszy niż 1"},
        {"a field of no characters holds nothing", uklad(1, 0, 5), "1", "długość"},
        {"the reading with CR LF must come in the 128 bytes read at once", uklad(120, 8, 5), "1", "128"},
        {"a frame longer than 128 bytes would be read in two pieces", uklad(1, 8, 128), "1", "128"},
    };
    // A refusal never gives partial bytes, and its message names the offending reading or the
    // limit that was broken.
    for (const Odmowa& p : przypadki) {
        SCOPED_TRACE(p.powod);
        const symulatorGlowicy::Ramka r = ramkaOdczytu(p.uklad, QString::fromLatin1(p.odczyt));
        EXPECT_TRUE(r.bajty.isEmpty());
        EXPECT_FALSE(r.blad.isEmpty());
        EXPECT_TRUE(r.blad.contains(QString::fromUtf8(p.wMeldunku))) << r.blad.toStdString();
    }
    // The largest layouts that still work.
    EXPECT_EQ(ramkaOdczytu(uklad(119, 8, 5), QStringLiteral("1")).bajty.size(), 128);
    // A threshold of 127 needs at least 128 bytes, which is exactly what one read takes. Likewise
    // uklad(119, 8, 5) is 118 prefix bytes, 8 field bytes and CR LF, 128 in all.
    EXPECT_EQ(ramkaOdczytu(uklad(1, 8, 127), QStringLiteral("1")).bajty.size(), 128);
}

bool czekaj(const std::function<bool()>& warunek, int ms = 5000) { return czekajAz(warunek, ms); }

// The program's frame: everything waiting once more than the threshold waits.
QByteArray odbierzRamke(CSerial& port, int prog) {
    // The port is read only once more than prog bytes are waiting. A timeout returns empty bytes.
    if (!czekaj([&] { return port.BytesWaiting() > prog; })) return {};
    QTest::qWait(50);  // a frame still arriving would otherwise be split
    char bufor[128];
    // One read of at most 128 bytes, the limit ramkaOdczytu keeps frames within.
    return QByteArray(bufor, port.Read(bufor, sizeof bufor));
}

class glowicaSymulator : public ::testing::Test {
protected:
    void SetUp() override {
        // A throwaway Pty checks whether the machine gives pseudo-terminals, so these tests are
        // skipped rather than failed where it does not.
        if (!Pty().valid()) GTEST_SKIP() << "no pseudo-terminals here";
    }
    void TearDown() override {
        // A simulator still running after a failed assertion is killed here, so it cannot outlive
        // the test.
        if (proces.state() != QProcess::NotRunning) {
            proces.kill();
            proces.waitForFinished();
        }
    }
    void uruchom(const QStringList& argumenty) {
        // The data folder goes first: the simulator reads offsety.tvr there and makes the COM1
        // link there. The test's own arguments follow, such as the port number and a file of
        // readings.
        proces.start(QStringLiteral(TARVENA_GLOWICA), QStringList{dane.path(QString())} + argumenty);
        ASSERT_TRUE(proces.waitForStarted());
    }
    // The link once the simulator has made it: to a pseudo-terminal, not to what was there before.
    QString lacze(const QString& poprzedni = QString()) {
        const QFileInfo com1(dane.path(QStringLiteral("COM1")));
        // Waiting also stops when the simulator has exited, so one that refused to start returns
        // empty at once. A link that still points at poprzedni does not count until it is
        // replaced.
        czekaj([&] {
            QFileInfo i(com1.filePath());
            return (i.isSymLink() && i.symLinkTarget() != poprzedni) || proces.state() == QProcess::NotRunning;
        });
        QFileInfo i(com1.filePath());
        return i.isSymLink() && i.symLinkTarget() != poprzedni ? i.symLinkTarget() : QString();
    }
    TempDataFolder dane;
    QProcess proces;
};

TEST_F(glowicaSymulator, TypedReadingReachesTheProgramsPortInTheLayoutOfOffsetyAndTheLinkGoesAtTheEnd) {
    dane.write(QStringLiteral("offsety.tvr"),
               "[Baza danych offsetow]\r\nStart;Dlugosc;Prog;Zapas1;Zapas2;Zapas3;\r\n4;9;20;4;10;3;\r\n");
    uruchom({});
    const QString urzadzenie = lacze();
    ASSERT_FALSE(urzadzenie.isEmpty()) << proces.readAllStandardError().toStdString();
    EXPECT_EQ(urzadzeniePortu(1), urzadzenie);

    CSerial port;
    ASSERT_TRUE(port.Open(1, 9600));
    // A reading too long for its field is refused and sends nothing; the next one goes.
    proces.write("123.456789\n\n-0.015\n");
    const QByteArray ramka = odbierzRamke(port, 20);
    EXPECT_EQ(ramka, QByteArray("01A   -0.015       \r\n"));
    // Offset 3 with length 9 is positions 4 to 12 of the layout: the reading's field after the
    // "01A" prefix.
    EXPECT_EQ(ramka.mid(3, 9), QByteArray("   -0.015"));
    EXPECT_EQ(port.BytesWaiting(), 0);

    // Closing standard input ends the simulator. Since no COM1 existed before it started, it
    // removes its link instead of restoring one.
    proces.closeWriteChannel();
    ASSERT_TRUE(proces.waitForFinished(5000));
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0);
    EXPECT_TRUE(proces.readAllStandardError().contains("123.456789"));
    EXPECT_FALSE(QFileInfo(dane.path(QStringLiteral("COM1"))).isSymLink());
    EXPECT_FALSE(dane.exists(QStringLiteral("COM1")));
}

TEST_F(glowicaSymulator, ReadingsOfAFileComeInSeparateFramesAndTheLinkItReplacedComesBackOnSigterm) {
    // No offsety.tvr: the program's default layout, the reading at the fourth character.
    const QString poprzedni = dane.path(QStringLiteral("prawdziwa-glowica"));
    // A link to a path that does not exist stands for a real head's device, which the simulator
    // must put back when it ends.
    ASSERT_TRUE(QFile::link(poprzedni, dane.path(QStringLiteral("COM1"))));
    // Only 5 and 7 are expected as frames, so the blank line and the line starting with # send
    // nothing.
    dane.write(QStringLiteral("odczyty.txt"), "5\r\n\r\n# komentarz\r\n7\r\n");
    uruchom({QStringLiteral("1"), dane.path(QStringLiteral("odczyty.txt"))});
    ASSERT_FALSE(lacze(poprzedni).isEmpty()) << proces.readAllStandardError().toStdString();

    CSerial port;
    ASSERT_TRUE(port.Open(1, 9600));
    // Nothing goes before Enter: the program may not have opened its port yet.
    QTest::qWait(300);
    EXPECT_EQ(port.BytesWaiting(), 0);
    proces.write("\n");
    // The default layout puts the single character at position 4: "01A5" plus CR LF is 6 bytes,
    // more than the threshold of 5.
    EXPECT_EQ(odbierzRamke(port, 5), QByteArray("01A5\r\n"));
    EXPECT_EQ(odbierzRamke(port, 5), QByteArray("01A7\r\n"));

    // On Linux this sends SIGTERM, and the simulator must still restore the link it replaced.
    proces.terminate();
    ASSERT_TRUE(proces.waitForFinished(5000));
    EXPECT_TRUE(proces.readAllStandardOutput().contains("układ domyślny"));
    EXPECT_EQ(QFileInfo(dane.path(QStringLiteral("COM1"))).symLinkTarget(), poprzedni);
}

TEST_F(glowicaSymulator, RefusesToReplaceAFileThatIsNotALink) {
    // A regular file at COM1 makes the simulator exit with code 1, and the file's bytes are left
    // as they were.
    dane.write(QStringLiteral("COM1"), "nie dowiązanie");
    uruchom({});
    ASSERT_TRUE(proces.waitForFinished(5000));
    EXPECT_EQ(proces.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(proces.readAllStandardError()).contains(QStringLiteral("nie zastępuję")));
    EXPECT_FALSE(QFileInfo(dane.path(QStringLiteral("COM1"))).isSymLink());
    EXPECT_EQ(dane.read(QStringLiteral("COM1")), QByteArray("nie dowiązanie"));
}

}  // namespace
