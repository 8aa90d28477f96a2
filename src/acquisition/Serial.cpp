#include "acquisition/Serial.h"

#include "platform/DataFolder.h"

#include <QFileInfo>
#include <QSerialPort>

CSerial glowica;

namespace {
constexpr qint64 kBufor = 10000;
}

CSerial::CSerial() = default;

CSerial::~CSerial() { Close(); }

QString urzadzeniePortu(int port) {
    const QString nazwa = QStringLiteral("COM%1").arg(port);
#ifdef Q_OS_WIN
    return nazwa;
#else
    const QFileInfo wpis(platform::dataPath(nazwa));
    if (wpis.isSymLink()) return wpis.symLinkTarget();
    if (wpis.exists()) return wpis.absoluteFilePath();
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

bool CSerial::Open(int port, int speed) {
    if (port_) return true;
    if (port < 1 || speed <= 0) return false;
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(urzadzeniePortu(port));
    p->setReadBufferSize(kBufor);
    // Read-write and exclusive, as the head's port is opened; nothing is ever sent.
    if (!p->open(QIODevice::ReadWrite)) return false;
    if (!p->setBaudRate(speed) || !p->setDataBits(QSerialPort::Data8) || p->baudRate() != speed) {
        p->close();
        return false;
    }
    port_ = std::move(p);
    return true;
}

bool CSerial::Close() {
    if (!port_) return true;
    port_->close();
    port_.reset();
    return true;
}

int CSerial::BytesWaiting() {
    if (!port_) return 0;
    // Takes in what the driver holds without waiting, so the count is right
    // even where no event loop has run since the bytes arrived.
    port_->waitForReadyRead(0);
    return static_cast<int>(port_->bytesAvailable());
}

int CSerial::Read(char* buffer, int maximum) {
    if (!port_ || maximum <= 0) return 0;
    if (BytesWaiting() == 0) return 0;
    const qint64 n = port_->read(buffer, maximum);
    return n > 0 ? static_cast<int>(n) : 0;
}
