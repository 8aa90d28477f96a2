#include "platform/Forms.h"

#include "platform/Dialogs.h"
#include "platform/Look.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace platform {

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    // Windows place a label's text at its top; Qt's labels centre it vertically.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    QLabel* label = makeLabel(parent, text, x, y);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLabel* makeHeading(QWidget* parent, const QString& text, int x, int y) {
    QLabel* label = makeLabel(parent, text, x, y);
    label->setFont(fixedsysFont());
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, clMaroon);
    label->setPalette(p);
    label->adjustSize();
    return label;
}

QLabel* makeHeading(QWidget* parent, const char* name, const QString& text, int x, int y) {
    QLabel* label = makeHeading(parent, text, x, y);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QFrame* makeLine(QWidget* parent, const char* name, const QRect& geometry, bool sunken) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(sunken ? QFrame::Sunken : QFrame::Plain);
    f->setGeometry(geometry);
    return f;
}

std::pair<QPushButton*, QPushButton*> makeSaveCancelButtons(QDialog* dialog, int centreX, int y,
                                                            std::function<void()> save) {
    auto* zapisz = new QPushButton(QStringLiteral("&Zapisz"), dialog);
    zapisz->setGeometry(centreX - 84, y, 75, 25);
    zapisz->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), dialog);
    anuluj->setGeometry(centreX + 9, y, 75, 25);
    QObject::connect(zapisz, &QPushButton::clicked, dialog, guarded(std::move(save)));
    QObject::connect(anuluj, &QPushButton::clicked, dialog, [dialog] { dialog->done(mrCancel); });
    return {zapisz, anuluj};
}

void setFixedClientSize(QWidget* form, int width, int height) { form->setFixedSize(width, height); }

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void ButtonsOnlyDialog::setCancelButton(QAbstractButton* button) { cancel_ = button; }

void ButtonsOnlyDialog::reject() {
    if (cancel_)
        cancel_->click();
    else
        QDialog::reject();
}

void ButtonsOnlyDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

}  // namespace platform
