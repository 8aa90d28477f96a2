#include "acquisition/Unit3.h"

#include "platform/Look.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Wymagania/Ustawienia"));
    platform::setFormLook(this);
}
