// The head's serial port against a real pseudo-terminal: no hardware needed.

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

}  // namespace
