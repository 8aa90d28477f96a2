#pragma once
// The report form: the one-page control report of a check and its preview.

#include <QObject>

class TQuickReport7 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport7(QObject* parent = nullptr);
};

extern TQuickReport7* QuickReport7;
