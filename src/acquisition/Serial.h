#pragma once
// The serial port of the digital micrometer head. The program only ever
// receives from it: open once, count what has arrived, read it.

#include <QString>

#include <memory>

class QSerialPort;

class CSerial {
public:
    CSerial();
    ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens port `port` at `speed` bits per second with 8 data bits, the
    // other line settings as the driver has them, for this program alone.
    // True when the port is open afterwards; an open port stays in use, so a
    // second call returns true at once and ignores its arguments.
    bool Open(int port, int speed);
    bool Close();
    // Bytes that have arrived and have not been read; 0 while closed.
    int BytesWaiting();
    // Copies at most `maximum` of the waiting bytes, never waiting for more;
    // returns how many. The buffer is not terminated.
    int Read(char* buffer, int maximum);

    bool isOpen() const { return port_ != nullptr; }

private:
    std::unique_ptr<QSerialPort> port_;  // set only while the port is open
};

// The device of port number n: on Windows "COMn"; elsewhere the device that an
// entry "COMn" of the data folder points to (a link such as
// COM1 -> /dev/ttyUSB0), and /dev/ttyS(n-1) when there is no such entry.
QString urzadzeniePortu(int port);

// The one port object, alive from start-up to exit.
extern CSerial glowica;
