#pragma once
// The processor time this process has used, user and system, as the kernel
// counts it: a program that spins shows it here whatever its output says.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <functional>
#include <unistd.h>

// Seconds of processor time used so far; -1 where /proc cannot be read.
inline double czasProcesora() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray tekst = stat.readAll();
    // The fields after the command name in parentheses, which may hold blanks;
    // utime and stime are the 14th and 15th of the whole line.
    const QList<QByteArray> pola = tekst.mid(tekst.lastIndexOf(')') + 2).split(' ');
    if (pola.size() < 13) return -1;
    return double(pola[11].toLongLong() + pola[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The share of one processor that this process used while `czekaj` ran (0.5:
// half of one core); -1 where /proc cannot be read.
inline double udzialProcesora(const std::function<void()>& czekaj) {
    const double przed = czasProcesora();
    if (przed < 0) return -1;
    QElapsedTimer zegar;
    zegar.start();
    czekaj();
    const double sekundy = double(zegar.elapsed()) / 1000;
    return sekundy > 0 ? (czasProcesora() - przed) / sekundy : 0;
}
