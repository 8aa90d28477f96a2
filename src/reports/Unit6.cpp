#include "reports/Unit6.h"

#include "platform/Look.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Wyniki sprawdzenia"));
    platform::setFormLook(this);
}
