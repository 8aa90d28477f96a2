#include "reports/Unit8.h"

#include "platform/Look.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Treść świadectwa"));
    platform::setFormLook(this);
}
