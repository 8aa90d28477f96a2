#pragma once
// The serial port of the digital micrometer head. The program only ever
// receives from it: open once, count what has arrived, read it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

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
    // Bytes that have arrived and have not been read; 0 while closed, except
    // for what came in before the port was lost.
    int BytesWaiting();
    // Copies at most `maximum` of the waiting bytes, never waiting for more;
    // returns how many. The buffer is not terminated.
    int Read(char* buffer, int maximum);

    bool isOpen() const { return port_ != nullptr; }

    // The head unplugged: the device of the open port went away (its line
    // hung up). The port is then closed at once, from the event loop or at the
    // next count of waiting bytes, so that nothing keeps waking the program; it
    // is lost until Wznow or Open takes it again or Close is called.
    bool utracony() const { return utracony_; }
    // True once after each loss of the port: the operator is told once.
    bool wezZgloszenieUtraty();
    // A lost port taken again, quietly, with the number and speed it had,
    // once its device is there again, named as it was (a port that was an
    // entry of the data folder is not taken as the fallback device). True
    // when the port is open afterwards.
    bool Wznow();
    // The number of the port last opened.
    int numerPortu() const { return numer_; }

private:
    void utrac();

    // The open port as the system's backend holds it: a Qt Serial Port, or on
    // Windows a Win32 handle.
    struct Port;
    std::unique_ptr<Port> port_;  // set only while the port is open
    int numer_ = 0;
    int predkosc_ = 0;
    bool przezWpis_ = false;  // opened through an entry of the data folder
    bool utracony_ = false;
    bool zgloszenie_ = false;
    bool utrataZaplanowana_ = false;
    QByteArray reszta_;  // what had come in when the port was lost, still to be read
};

// The device of port number n: on Windows "COMn"; elsewhere the device that an
// entry "COMn" of the data folder points to (a link such as
// COM1 -> /dev/ttyUSB0), and /dev/ttyS(n-1) when there is no such entry.
QString urzadzeniePortu(int port);
// True when the device of port number n is there to be opened.
bool jestUrzadzeniePortu(int port);

// A serial device present on the machine, as the settings dialog offers it.
struct UrzadzenieSzeregowe {
    QString sciezka;  // what a port is linked to: "/dev/ttyUSB0"; on Windows "COM3"
    QString opis;     // the driver's description, manufacturer or serial number, may be empty
};
// The serial devices present: the ports the system lists, the stable names of
// /dev/serial/by-id, and the devices added for tests; each once, sorted (on
// Windows by the port's number).
std::vector<UrzadzenieSzeregowe> urzadzeniaSzeregowe();
// Devices the system does not list as serial ports (a pseudo-terminal); tests
// add them, the program never does.
void dodajUrzadzeniaDlaTestu(const QStringList& sciezki);

// Makes port number n the device at `sciezka`: the entry "COMn" of the data
// folder becomes a link to it, in place of a link that was there. False,
// changing nothing, when the entry is something else than a link or cannot be
// made. Windows names its ports itself: nothing to do there.
bool przypiszUrzadzeniePortu(int port, const QString& sciezka);

// The one port object, alive from start-up to exit.
extern CSerial glowica;
