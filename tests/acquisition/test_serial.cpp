// The head's serial port against a real pseudo-terminal: no hardware needed.

#include "acquisition/CzasProcesora.h"
#include "acquisition/Serial.h"
#include "support/Pty.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Port : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pty.valid()) GTEST_SKIP() << "no pseudo-terminals here";
        ASSERT_TRUE(QFile::link(pty.slave(), dane.path("COM1")));
    }
    // Bytes sent by the device reach the port without an event loop running.
    int czekajNa(CSerial& port, int ile) {
        for (int i = 0; i < 100 && port.BytesWaiting() < ile; ++i) QTest::qWait(5);
        return port.BytesWaiting();
    }
    TempDataFolder dane;
    Pty pty;
};

TEST_F(Port, TheLinkInTheProgramsFolderNamesTheDevice) {
    EXPECT_EQ(urzadzeniePortu(1), pty.slave());
    EXPECT_EQ(urzadzeniePortu(4), QStringLiteral("/dev/ttyS3"));
}

TEST_F(Port, ReadsAtMostWhatIsAskedAndKeepsTheRest) {
    CSerial port;
    ASSERT_TRUE(port.Open(1, 9600));
    EXPECT_EQ(port.BytesWaiting(), 0);
    QByteArray wyslane(200, '\0');
    for (int i = 0; i < 200; ++i) wyslane[i] = char('A' + i % 26);
    ASSERT_TRUE(pty.send(wyslane));
    ASSERT_EQ(czekajNa(port, 200), 200);
    char bufor[256];
    ASSERT_EQ(port.Read(bufor, 128), 128);
    EXPECT_EQ(QByteArray(bufor, 128), wyslane.left(128));
    EXPECT_EQ(port.BytesWaiting(), 72);
    ASSERT_EQ(port.Read(bufor, 128), 72);
    EXPECT_EQ(QByteArray(bufor, 72), wyslane.mid(128));
    EXPECT_EQ(port.Read(bufor, 128), 0);  // nothing waiting: no wait for more
}

TEST_F(Port, AnOpenPortStaysInUseWhateverTheNextOpenAsks) {
    Pty inny;
    ASSERT_TRUE(inny.valid());
    ASSERT_TRUE(QFile::link(inny.slave(), dane.path("COM2")));
    CSerial port;
    ASSERT_TRUE(port.Open(1, 9600));
    EXPECT_TRUE(port.Open(2, 4800));
    inny.send("xxxxxxx");
    pty.send("z COM1");
    EXPECT_EQ(czekajNa(port, 6), 6);
    char bufor[16];
    EXPECT_EQ(QByteArray(bufor, port.Read(bufor, 16)), QByteArray("z COM1"));
    EXPECT_TRUE(port.Close());
    EXPECT_TRUE(port.Close());  // closing a closed port does nothing
    EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST_F(Port, ADeviceOrSpeedThatCannotBeUsedIsNotOpened) {
    ASSERT_TRUE(QFile::link(dane.path("nie-ma-takiego"), dane.path("COM3")));
    CSerial port;
    EXPECT_FALSE(port.Open(3, 9600));
    EXPECT_FALSE(port.Open(1, 0));
    EXPECT_FALSE(port.Open(0, 9600));
    EXPECT_FALSE(port.isOpen());
    char bufor[8];
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_EQ(port.Read(bufor, 8), 0);
    // A port opened by another program is not shared.
    CSerial pierwszy;
    ASSERT_TRUE(pierwszy.Open(1, 9600));
    EXPECT_FALSE(port.Open(1, 9600));
}

// The head unplugged: the other end of its line closes. The port is closed
// at once, what had come before stays to be read, nothing spins, and the same
// port is taken again once its device is back.
TEST_F(Port, AnUnpluggedHeadIsClosedWithoutSpinningAndTakenAgainWhenBack) {
    CSerial port;
    ASSERT_TRUE(port.Open(1, 9600));
    ASSERT_TRUE(pty.send(" 0.01200\r\n"));
    QTest::qWait(200);  // taken in by the port as the event loop runs
    // Unplugged, and its link goes with it, as a pseudo-terminal's does.
    pty.hangUp();
    QFile::remove(dane.path("COM1"));

    // Looked at once a second, as the measurement dialog does.
    const double udzial = udzialProcesora([&] {
        for (int tik = 0; tik < 3; ++tik) {
            QTest::qWait(1000);
            port.BytesWaiting();
        }
    });
    ASSERT_GE(udzial, 0);
    EXPECT_LT(udzial, 0.3) << "the program spins after the hang-up";
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.utracony());
    EXPECT_TRUE(port.wezZgloszenieUtraty());
    EXPECT_FALSE(port.wezZgloszenieUtraty());  // told once

    // The frame that came before the hang-up is still there.
    ASSERT_EQ(port.BytesWaiting(), 10);
    char bufor[32];
    EXPECT_EQ(QByteArray(bufor, port.Read(bufor, 32)), QByteArray(" 0.01200\r\n"));
    EXPECT_EQ(port.BytesWaiting(), 0);

    // The device is not there yet: nothing to take, not even /dev/ttyS0,
    // which the port's number names without its link.
    EXPECT_FALSE(port.Wznow());
    EXPECT_FALSE(port.isOpen());
    // A new device appears behind the port's name: it is taken with the same
    // number and speed, and what it sends is read.
    Pty nowy;
    ASSERT_TRUE(nowy.valid());
    ASSERT_TRUE(QFile::link(nowy.slave(), dane.path("COM1")));
    EXPECT_TRUE(port.Wznow());
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(port.utracony());
    ASSERT_TRUE(nowy.send("abcdefgh"));
    EXPECT_EQ(czekajNa(port, 8), 8);
    EXPECT_EQ(QByteArray(bufor, port.Read(bufor, 32)), QByteArray("abcdefgh"));
    EXPECT_FALSE(port.wezZgloszenieUtraty());
    // A port closed on purpose is not lost and keeps nothing.
    port.Close();
    EXPECT_FALSE(port.utracony());
    EXPECT_FALSE(port.Wznow());
}

}  // namespace
