// The head's serial port through Qt Serial Port, on every system but Windows
// (SerialWin.cpp there).

#include "acquisition/Serial.h"

#include "acquisition/SerialSystemu.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <utility>

CSerial glowica;

// The port is Qt Serial Port's own.
struct CSerial::Port : QSerialPort {};

namespace {
constexpr qint64 kBufor = 10000;

// The device behind an open port has gone. A POSIX line that hangs up stays
// readable for good and yields nothing, so the port's own read notification
// would fire without end; the hang-up itself is what tells.
bool rozlaczony(const QSerialPort& p) {
    pollfd linia{int(p.handle()), POLLIN, 0};
    return ::poll(&linia, 1, 0) == 1 && (linia.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}
}  // namespace

CSerial::CSerial() = default;

CSerial::~CSerial() { Close(); }

QString urzadzeniePortu(int port) {
    const QFileInfo wpis(platform::dataPath(QStringLiteral("COM%1").arg(port)));
    if (wpis.isSymLink()) return wpis.symLinkTarget();
    if (wpis.exists()) return wpis.absoluteFilePath();
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

namespace {
// Port n is named by an entry "COMn" of the data folder (a link, perhaps to
// a device that is gone), not by the fallback device.
bool maWpis(int port) {
    const QFileInfo wpis(platform::dataPath(QStringLiteral("COM%1").arg(port)));
    return wpis.isSymLink() || wpis.exists();
}
}  // namespace

void urzadzeniaSystemu(const std::function<void(const QString& sciezka, const QString& opis)>& dodaj) {
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        QString opis = p.description();
        if (opis.isEmpty()) opis = p.manufacturer();
        dodaj(p.systemLocation(), opis);
    }
    // The adapter's own name, which stays when it is plugged into another socket.
    const QDir poId(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& wpis : poId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        dodaj(wpis.absoluteFilePath(), QFileInfo(wpis.symLinkTarget()).fileName());
}

bool wczesniejszeUrzadzenie(const UrzadzenieSzeregowe& a, const UrzadzenieSzeregowe& b) {
    return a.sciezka < b.sciezka;
}

bool przypiszUrzadzeniePortu(int port, const QString& sciezka) {
    const QString wpis = platform::dataPath(QStringLiteral("COM%1").arg(port));
    const QFileInfo stary(wpis);
    if (stary.exists() && !stary.isSymLink()) return false;
    // The new link is made beside the old one and renamed over it, so the
    // port always names one device or the other.
    const QString nowy = wpis + QStringLiteral(".nowy");
    QFile::remove(nowy);
    if (!QFile::link(sciezka, nowy)) return false;
    if (std::rename(QFile::encodeName(nowy).constData(), QFile::encodeName(wpis).constData()) != 0) {
        QFile::remove(nowy);
        return false;
    }
    return true;
}

bool jestUrzadzeniePortu(int port) { return QFileInfo::exists(urzadzeniePortu(port)); }

bool CSerial::Open(int port, int speed) {
    if (port_) return true;
    if (port < 1 || speed <= 0) return false;
    auto p = std::make_unique<Port>();
    p->setPortName(urzadzeniePortu(port));
    p->setReadBufferSize(kBufor);
    // Read-write and exclusive, as the head's port is opened; nothing is ever sent.
    if (!p->open(QIODevice::ReadWrite)) return false;
    if (!p->setBaudRate(speed) || !p->setDataBits(QSerialPort::Data8) || p->baudRate() != speed) {
        p->close();
        return false;
    }
    // A read that fails is reported from inside the port's own notification,
    // which must not be torn down under it: the port is closed from the event
    // loop right after, when the device has really gone.
    QSerialPort* const otwarty = p.get();
    QObject::connect(otwarty, &QSerialPort::errorOccurred, otwarty, [this, otwarty](QSerialPort::SerialPortError e) {
        if ((e != QSerialPort::ReadError && e != QSerialPort::ResourceError) || utrataZaplanowana_) return;
        utrataZaplanowana_ = true;
        QMetaObject::invokeMethod(
            otwarty,
            [this, otwarty] {
                utrataZaplanowana_ = false;
                if (otwarty == port_.get() && rozlaczony(*otwarty)) utrac();
            },
            Qt::QueuedConnection);
    });
    port_ = std::move(p);
    przezWpis_ = maWpis(port);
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
    if (!port_) return true;
    port_->close();
    port_.reset();
    return true;
}

void CSerial::utrac() {
    // What had come in before the hang-up is a reading like any other.
    QSerialPort* const p = port_.release();
    reszta_ += p->readAll();
    p->close();
    // It may be the port's own queued call that got here.
    p->deleteLater();
    utracony_ = true;
    zgloszenie_ = true;
}

bool CSerial::wezZgloszenieUtraty() { return std::exchange(zgloszenie_, false); }

bool CSerial::Wznow() {
    if (port_ || !utracony_) return isOpen();
    // A head whose link went with it (as a pseudo-terminal's does) is not
    // replaced by the fallback device of the same number: it is awaited.
    return maWpis(numer_) == przezWpis_ && jestUrzadzeniePortu(numer_) && Open(numer_, predkosc_);
}

int CSerial::BytesWaiting() {
    if (port_) {
        // Takes in what the driver holds without waiting, so the count is right
        // even where no event loop has run since the bytes arrived.
        port_->waitForReadyRead(0);
        if (rozlaczony(*port_)) utrac();
    }
    return static_cast<int>(reszta_.size() + (port_ ? port_->bytesAvailable() : 0));
}

int CSerial::Read(char* buffer, int maximum) {
    if (maximum <= 0 || BytesWaiting() == 0) return 0;
    const int zReszty = static_cast<int>(std::min<qsizetype>(reszta_.size(), maximum));
    std::memcpy(buffer, reszta_.constData(), size_t(zReszty));
    reszta_.remove(0, zReszty);
    const qint64 n = port_ && zReszty < maximum ? port_->read(buffer + zReszty, maximum - zReszty) : 0;
    return zReszty + (n > 0 ? static_cast<int>(n) : 0);
}
