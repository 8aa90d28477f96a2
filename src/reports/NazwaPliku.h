#pragma once
// A document number offered as a file name.

#include <QString>

namespace reports {

// The name every save dialog of a check offers (the report's PDF, the
// certificate's, the CSV export): the document number without the spaces
// around it, each character a file name cannot hold (\ / : * ? " < > | and
// the control characters) made '-', then the extension (".pdf"). A number
// such as "DK/7/2026" would otherwise name a path into folders; Polish
// letters stay as typed.
QString nazwaPliku(const QString& numer, const QString& rozszerzenie);

}  // namespace reports
