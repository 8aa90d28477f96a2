#include "acquisition/Unit4.h"

#include "platform/Look.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Sprawdzenie"));
    platform::setFormLook(this);
}
