#pragma once
// The distributor information dialog: who supplies the program and how to reach them.

#include "platform/Forms.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TForm9 : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    static constexpr char kAdresPoczty[] = "mailto:biuro@example.com";
    static constexpr char kAdresStrony[] = "https://www.example.com";

    QLabel* Label1;  // name
    QLabel* Label2;  // postal address
    QLabel* Label3;  // telephone
    QLabel* LabelMail;
    QLabel* LabelWww;
    QPushButton* Button1;  // "OK"

    void LabelMailClick();
    void LabelWwwClick();
};

extern platform::FormOnFirstUse<TForm9> Form9;
