#include "reports/Unit7.h"

TQuickReport7* QuickReport7 = nullptr;

TQuickReport7::TQuickReport7(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("QuickReport7")); }
