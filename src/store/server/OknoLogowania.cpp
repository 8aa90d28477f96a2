/*
 * Builds the log-in dialog. A wrapping label names the server and, when a reason is given, why the
 * password is asked again. The user field starts with `uzytkownik` and the password field is
 * masked. Two buttons close the dialog with platform::mrOk or platform::mrCancel as its result.
 */
#include "store/server/OknoLogowania.h"

#include "platform/Dialogs.h"
#include "platform/Look.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OknoLogowania::OknoLogowania(const QString& serwer, const QString& uzytkownik, const QString& powod, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("OknoLogowania"));
    setWindowTitle(QStringLiteral("Logowanie do serwera laboratorium"));
    platform::setFormLook(this);

    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    QString opis = QStringLiteral("Dane laboratorium są na serwerze: %1.").arg(serwer);
    // The reason follows after a blank line; on the first asking, with `powod` empty, the label
    // holds only where the data are.
    if (!powod.isEmpty()) opis += QStringLiteral("\n\n%1").arg(powod);
    Label1->setText(opis);
    Edit1 = new QLineEdit(uzytkownik, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Button1 = new QPushButton(QStringLiteral("&Zaloguj"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button, Enter in either field logs in.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Anuluj"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("&Użytkownik:"), Edit1);
    pola->addRow(QStringLiteral("&Hasło:"), Edit2);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button1);
    przyciski->addWidget(Button2);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Label1);
    uklad->addLayout(pola);
    uklad->addLayout(przyciski);
    setMinimumWidth(420);

    // done() with the platform's codes, so exec() returns mrOk or mrCancel rather than QDialog's
    // own Accepted or Rejected.
    connect(Button1, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}
