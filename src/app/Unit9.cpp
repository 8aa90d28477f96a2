/*
 * Builds the fixed-size dialog that names the program's distributor and says how to reach them.
 * The constructor lays out plain labels, two link labels made by link, a divider and an OK button.
 * Activating a link runs LabelMailClick or LabelWwwClick, which hand a stored address to the
 * desktop shell and tell the operator when nothing could open it. OK ends the dialog with
 * platform::mrOk.
 */
#include "app/Unit9.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "platform/Shell.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

platform::FormOnFirstUse<TForm9> Form9;

namespace {
// A label at x 24 holding the prefix and then a blue anchor. Its href is only "#": just the
// linkActivated signal is used, and the address actually opened comes from the click handlers.
QLabel* link(QWidget* parent, const QString& prefix, const QString& text, int y) {
    auto* label = platform::makeLabel(
        parent, QStringLiteral("%1 <a href=\"#\" style=\"color:#0000FF\">%2</a>").arg(prefix, text), 24, y);
    label->setTextFormat(Qt::RichText);
    label->setCursor(Qt::PointingHandCursor);
    // Sized after the rich text is in place, so the label covers the whole line.
    label->adjustSize();
    return label;
}
}  // namespace

TForm9::TForm9(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Informacje o dystrybutorze"));
    // Gives a title bar and a close button only, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::setFormLook(this);
    platform::setFixedClientSize(this, 320, 200);

    auto* naglowek = platform::makeLabel(this, QStringLiteral("Dystrybutor programu Tarvena:"), 16, 12);
    naglowek->setFont(platform::sansFont(11, true));
    naglowek->adjustSize();
    Label1 = platform::makeLabel(this, QStringLiteral("Przykładowa Firma Pomiarowa Sp. z o.o."), 24, 36);
    Label1->setFont(platform::sansFont(11, true));
    Label1->adjustSize();
    Label2 = platform::makeLabel(this, QStringLiteral("ul. Przykładowa 1, 00-000 Przykładowo"), 24, 56);
    Label3 = platform::makeLabel(this, QStringLiteral("tel. +48 00 000 00 00"), 24, 76);
    LabelMail = link(this, QStringLiteral("e-mail:"), QStringLiteral("biuro@example.com"), 100);
    LabelWww = link(this, QStringLiteral("www:"), QStringLiteral("www.example.com"), 120);

    auto* kreska = new QFrame(this);
    kreska->setFrameShape(QFrame::HLine);
    kreska->setFrameShadow(QFrame::Sunken);
    kreska->setGeometry(8, 152, 304, 2);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(123, 164, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(LabelMail, &QLabel::linkActivated, this, platform::guarded([this] { LabelMailClick(); }));
    connect(LabelWww, &QLabel::linkActivated, this, platform::guarded([this] { LabelWwwClick(); }));
}

void TForm9::LabelMailClick() {
    // The shown link text is only for display. The address opened is kAdresPoczty (kAdresStrony
    // below), so a changed address must be changed in both places.
    if (!platform::ShellOpen(QUrl(QString::fromLatin1(kAdresPoczty))))
        platform::ShowMessage(QStringLiteral("Nie można otworzyć programu pocztowego"));
}

void TForm9::LabelWwwClick() {
    if (!platform::ShellOpen(QUrl(QString::fromLatin1(kAdresStrony))))
        platform::ShowMessage(QStringLiteral("Nie można otworzyć przeglądarki internetowej"));
}
