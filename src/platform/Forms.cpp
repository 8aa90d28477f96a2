#include "platform/Forms.h"

#include "platform/Dialogs.h"
#include "platform/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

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

QRect placedOnScreen(const QRect& area, const QMargins& frame, const QSize& size, const QSize& minimum) {
    const int w = std::max(std::min(size.width(), area.width() - frame.left() - frame.right()), minimum.width());
    const int h = std::max(std::min(size.height(), area.height() - frame.top() - frame.bottom()), minimum.height());
    const int outerW = w + frame.left() + frame.right();
    const int outerH = h + frame.top() + frame.bottom();
    // Centred; what does not fit hangs out at the right and the bottom.
    const int x = area.left() + std::max(0, (area.width() - outerW) / 2);
    const int y = area.top() + std::max(0, (area.height() - outerH) / 2);
    return QRect(x + frame.left(), y + frame.top(), w, h);
}

namespace {
// The frame as the window manager says it now: the widget's own record of
// it is not renewed until the window moves.
QMargins frameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool framed(const QWidget* window) { return !frameOf(window).isNull(); }
}  // namespace

QMargins windowFrame(const QWidget* window) {
    if (framed(window)) return frameOf(window);
    // Windows of one program get frames of one kind from the window manager.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && framed(other)) return frameOf(other);
    // Platforms without a window manager frame no window.
    static const QStringList unframed = {QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                         QStringLiteral("eglfs"),     QStringLiteral("linuxfb"),
                                         QStringLiteral("vnc"),       QStringLiteral("vkkhrdisplay")};
    if (unframed.contains(QGuiApplication::platformName())) return QMargins();
    // A title bar and borders as window managers draw them, in the screen's
    // own pixels: at a scale factor they take fewer of the window's.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = screen ? std::max<qreal>(1, screen->devicePixelRatio()) : 1;
    const auto px = [ratio](int n) { return int(std::ceil(n / ratio)); };
    return QMargins(px(4), px(30), px(4), px(4));
}

namespace {
void centreOnScreen(QWidget* window, const QSize& size) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window->setGeometry(placedOnScreen(screen->availableGeometry(), windowFrame(window), size, window->minimumSize()));
}
}  // namespace

void centreOnScreen(QWidget* window) { centreOnScreen(window, window->size()); }

namespace {
// Looks at a window just shown until the window manager has framed it, then
// lets go.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, const QSize& size) : QObject(window), window_(window), size_(size) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { check(); });
        timer->start(100);
        // A window manager that never says how it frames a window.
        QTimer::singleShot(5000, this, [this] { deleteLater(); });
    }

private:
    void check() {
        if (!framed(window_)) return;
        const QScreen* screen = window_->screen();
        const QRect outer = window_->geometry().marginsAdded(frameOf(window_));
        if (screen && !screen->availableGeometry().contains(outer)) centreOnScreen(window_, size_);
        deleteLater();
    }
    QWidget* window_;
    QSize size_;  // as the window asked before it was fitted to the screen
};
}  // namespace

void placeOnScreenAtStart(QWidget* window) {
    const QSize size = window->size();
    centreOnScreen(window, size);
    if (!framed(window)) new FrameWatch(window, size);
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
