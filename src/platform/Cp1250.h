#pragma once
// Windows-1250, the single-byte code page of every data file.

#include <QByteArray>
#include <QString>

namespace platform {

QString fromCp1250(const QByteArray& bytes);
QString fromCp1250(const char* data, qsizetype size);
// A text typed with combining accents ("a" + ogonek) is taken in its composed
// form first; characters still outside the code page become '?', so texts to
// be stored are checked with firstCharacterOutsideCp1250 beforehand.
QByteArray toCp1250(const QString& text);
// Appends what toCp1250 gives for the text to `out`; plain ASCII, as most of
// a register is, goes in without a byte array of its own.
void appendCp1250(QByteArray& out, const QString& text);
// The first character (a whole code point) that the code page cannot hold,
// or an empty text when it holds them all.
QString firstCharacterOutsideCp1250(const QString& text);

}  // namespace platform
