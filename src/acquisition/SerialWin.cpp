// The head's serial port on Windows, where Qt Serial Port is not to be had:
// the Win32 communications calls, keeping what Serial.h promises as the Qt
// Serial Port backend (Serial.cpp) keeps it.

#include "acquisition/Serial.h"
#include "acquisition/SerialSystemu.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

CSerial glowica;

// The open line, and the event an overlapped read of it signals when done.
struct CSerial::Port {
    HANDLE linia = INVALID_HANDLE_VALUE;
    HANDLE zdarzenie = nullptr;

    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    ~Port() {
        if (linia != INVALID_HANDLE_VALUE) CloseHandle(linia);
        if (zdarzenie) CloseHandle(zdarzenie);
    }
};

namespace {
constexpr DWORD kBufor = 10000;

// Read-write and exclusive, as the head's port is opened; nothing is ever
// sent. Overlapped, so that no call on it can hold the program.
HANDLE otworzLinie(int port) {
    const std::string nazwa = "\\\\.\\COM" + std::to_string(port);
    return CreateFileA(nazwa.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                       nullptr);
}

// The device behind an open port has gone: what the drivers of serial ports
// and USB adapters answer once the adapter is unplugged.
bool zniknelo(DWORD blad) {
    switch (blad) {
        case ERROR_ACCESS_DENIED:
        case ERROR_BAD_COMMAND:
        case ERROR_DEVICE_REMOVED:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_GEN_FAILURE:
        case ERROR_OPERATION_ABORTED:
        case ERROR_INVALID_HANDLE:
            return true;
        default:
            return false;
    }
}

// Bytes the driver holds for the line, counted without waiting. False when the
// device has gone; another failure counts nothing.
bool czekajace(HANDLE linia, DWORD& ile) {
    ile = 0;
    DWORD bledy = 0;
    COMSTAT stan{};
    if (ClearCommError(linia, &bledy, &stan)) {
        ile = stan.cbInQue;
        return true;
    }
    return !zniknelo(GetLastError());
}

// Reads at most `ile` bytes. The line is set to give at once what it holds,
// so the overlapped read is done as soon as it is asked. Returns how many,
// or -1 when the device has gone.
long czytaj(HANDLE linia, HANDLE zdarzenie, char* dokad, DWORD ile) {
    if (ile == 0) return 0;
    OVERLAPPED ov{};
    ov.hEvent = zdarzenie;
    DWORD przeczytane = 0;
    if (!ReadFile(linia, dokad, ile, nullptr, &ov)) {
        const DWORD blad = GetLastError();
        if (blad != ERROR_IO_PENDING) return zniknelo(blad) ? -1 : 0;
    }
    if (!GetOverlappedResult(linia, &ov, &przeczytane, TRUE)) return zniknelo(GetLastError()) ? -1 : 0;
    return long(przeczytane);
}
}  // namespace

CSerial::CSerial() = default;

CSerial::~CSerial() { Close(); }

// Windows names its ports itself.
QString urzadzeniePortu(int port) { return QStringLiteral("COM%1").arg(port); }

void urzadzeniaSystemu(const std::function<void(const QString& sciezka, const QString& opis)>& dodaj) {
    // The ports present, as their drivers enter them: "\Device\Serial0" = "COM1".
    // Read with the registry's own calls: QSettings cannot read a value whose
    // name holds backslashes, as these do.
    HKEY klucz = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &klucz) ==
        ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            wchar_t nazwa[256];
            wchar_t port[256];
            DWORD dlugoscNazwy = DWORD(std::size(nazwa));
            DWORD rozmiarPortu = DWORD(sizeof port);
            DWORD typ = 0;
            const LONG wynik = RegEnumValueW(klucz, i, nazwa, &dlugoscNazwy, nullptr, &typ,
                                             reinterpret_cast<BYTE*>(port), &rozmiarPortu);
            if (wynik == ERROR_NO_MORE_ITEMS) break;
            // A value too long to be a port's name is not one.
            if (wynik != ERROR_SUCCESS || typ != REG_SZ) continue;
            QString sciezka = QString::fromWCharArray(port, int(rozmiarPortu / sizeof(wchar_t)));
            // The stored string may or may not end with its terminator.
            const qsizetype koniec = sciezka.indexOf(QChar(u'\0'));
            if (koniec >= 0) sciezka.truncate(koniec);
            if (!sciezka.isEmpty()) dodaj(sciezka, QString::fromWCharArray(nazwa, int(dlugoscNazwy)));
        }
        RegCloseKey(klucz);
    }
}

// By the port's number: COM2 before COM10.
bool wczesniejszeUrzadzenie(const UrzadzenieSzeregowe& a, const UrzadzenieSzeregowe& b) {
    return a.sciezka.size() != b.sciezka.size() ? a.sciezka.size() < b.sciezka.size() : a.sciezka < b.sciezka;
}

// The port's number is the device: there is no link to make.
bool przypiszUrzadzeniePortu(int port, const QString& sciezka) {
    Q_UNUSED(port);
    Q_UNUSED(sciezka);
    return true;
}

bool jestUrzadzeniePortu(int port) {
    if (port < 1) return false;
    // The system's name for the port: there even while another program holds it.
    const std::wstring nazwa = L"COM" + std::to_wstring(port);
    wchar_t cel[MAX_PATH];
    if (QueryDosDeviceW(nazwa.c_str(), cel, MAX_PATH) != 0 || GetLastError() == ERROR_INSUFFICIENT_BUFFER) return true;
    // Some drivers make no such name; their port is there when it opens.
    const HANDLE linia = otworzLinie(port);
    if (linia == INVALID_HANDLE_VALUE) return false;
    CloseHandle(linia);
    return true;
}

bool CSerial::Open(int port, int speed) {
    if (port_) return true;
    if (port < 1 || speed <= 0) return false;
    auto p = std::make_unique<Port>();
    p->linia = otworzLinie(port);
    if (p->linia == INVALID_HANDLE_VALUE) return false;
    // What arrives while the program is busy waits in the driver. Only a
    // wish: a driver may keep a buffer of its own size.
    SetupComm(p->linia, kBufor, kBufor);
    DCB ustawienia{};
    ustawienia.DCBlength = sizeof ustawienia;
    if (!GetCommState(p->linia, &ustawienia)) return false;
    ustawienia.BaudRate = DWORD(speed);
    ustawienia.ByteSize = 8;
    // A garbled byte (a framing or parity error) must not stop the reading
    // until the error is cleared, nor pass for the head unplugged.
    ustawienia.fAbortOnError = FALSE;
    // A speed the driver does not take is refused, or taken as another one.
    if (!SetCommState(p->linia, &ustawienia) || !GetCommState(p->linia, &ustawienia) ||
        ustawienia.BaudRate != DWORD(speed))
        return false;
    // A read gives at once what has arrived, and nothing more.
    COMMTIMEOUTS czasy{};
    czasy.ReadIntervalTimeout = MAXDWORD;
    if (!SetCommTimeouts(p->linia, &czasy)) return false;
    p->zdarzenie = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!p->zdarzenie) return false;
    port_ = std::move(p);
    numer_ = port;
    predkosc_ = speed;
    utracony_ = false;
    zgloszenie_ = false;
    return true;
}

bool CSerial::Close() {
    reszta_.clear();
    utracony_ = false;
    zgloszenie_ = false;
    port_.reset();
    return true;
}

void CSerial::utrac() {
    // What the driver still gives after the device went is a reading like any
    // other; usually it gives nothing.
    const std::unique_ptr<Port> p = std::move(port_);
    QByteArray zostalo(int(kBufor), '\0');
    const long n = czytaj(p->linia, p->zdarzenie, zostalo.data(), kBufor);
    if (n > 0) reszta_ += zostalo.left(int(n));
    utracony_ = true;
    zgloszenie_ = true;
}

bool CSerial::wezZgloszenieUtraty() { return std::exchange(zgloszenie_, false); }

bool CSerial::Wznow() {
    if (port_ || !utracony_) return isOpen();
    // The port's number names its device: taken again once it is there.
    return jestUrzadzeniePortu(numer_) && Open(numer_, predkosc_);
}

int CSerial::BytesWaiting() {
    DWORD wLinii = 0;
    if (port_ && !czekajace(port_->linia, wLinii)) utrac();
    return static_cast<int>(reszta_.size() + (port_ ? qsizetype(wLinii) : 0));
}

int CSerial::Read(char* buffer, int maximum) {
    if (maximum <= 0 || BytesWaiting() == 0) return 0;
    const int zReszty = static_cast<int>(std::min<qsizetype>(reszta_.size(), maximum));
    std::memcpy(buffer, reszta_.constData(), size_t(zReszty));
    reszta_.remove(0, zReszty);
    if (!port_ || zReszty == maximum) return zReszty;
    // Only what the driver holds is asked for, so the read never waits for more.
    DWORD wLinii = 0;
    if (!czekajace(port_->linia, wLinii)) {
        utrac();
        return zReszty;
    }
    const long n = czytaj(port_->linia, port_->zdarzenie, buffer + zReszty, std::min(DWORD(maximum - zReszty), wLinii));
    if (n < 0) utrac();
    return zReszty + (n > 0 ? int(n) : 0);
}
