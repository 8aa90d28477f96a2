#pragma once
// The processor time this process has used, user and system, as the kernel
// counts it: a program that spins shows it here whatever its output says.

#include <QByteArray>
#include <QFile>
#include <QList>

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
