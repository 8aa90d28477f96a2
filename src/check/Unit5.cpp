#include "check/Unit5.h"

#include "platform/Look.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Podaj wartości parametrów"));
    platform::setFormLook(this);
}
