#pragma once
// A document number offered as a file name.

#include <QChar>
#include <QString>

namespace reports {

// The text with every character a file name cannot hold (\ / : * ? " < > |
// and the control characters) replaced by `zamiast`: a number such as
// "DK/7/2026" would otherwise name a path into folders.
QString nazwaPliku(const QString& tekst, QChar zamiast);

}  // namespace reports
