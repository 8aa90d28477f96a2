#include "platform/Look.h"

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

QFont sansFont(int pixelSize, bool bold) {
#ifdef Q_OS_WIN
    // The forms' own font there; Liberation Sans elsewhere has its metrics.
    QFont f(QStringLiteral("Arial"));
#else
    QFont f(QStringLiteral("Liberation Sans"));
#endif
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont arialFont(int pointSize, bool bold) {
    // Points at the 96 dpi the windows were laid out for.
    return sansFont((pointSize * 96 + 36) / 72, bold);
}

QFont fixedsysFont() {
#ifdef Q_OS_WIN
    QFont f(QStringLiteral("Courier New"));
#else
    QFont f(QStringLiteral("Liberation Mono"));
#endif
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

namespace {
class TarvenaStyle : public QProxyStyle {
public:
    TarvenaStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ButtonMargin) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // A button's face is drawn once per size and state and kept, under a
        // key that names the palette object. Every control of a form gets a
        // palette object of its own, so buttons of one size and colours drew
        // their face each anew; drawn with one palette per set of colours,
        // they share it.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const QPalette* shared = element == PE_PanelButtonCommand && button ? sharedPalette(option->palette) : nullptr;
        if (!shared) return QProxyStyle::drawPrimitive(element, option, painter, widget);
        QStyleOptionButton sharing = *button;
        sharing.palette = *shared;
        QProxyStyle::drawPrimitive(element, &sharing, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Fusion marks a tool button that has the focus as one under the
        // mouse; a frame in the highlight colour tells where the keys go.
        if (control == CC_ToolButton && (option->state & State_HasFocus) && (option->state & State_Enabled)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 2, 2);
            painter->restore();
        }
    }

private:
    // The first palette seen with these colours; null for one with a brush
    // that is not a plain colour, which is drawn with its own.
    const QPalette* sharedPalette(const QPalette& palette) const {
        QByteArray colours;
        colours.reserve(QPalette::NColorGroups * QPalette::NColorRoles * 8);
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const QBrush& brush = palette.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
                if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush) return nullptr;
                const QRgba64 c = brush.color().rgba64();
                const quint64 v = brush.style() == Qt::NoBrush ? ~quint64(0) : quint64(c);
                colours.append(reinterpret_cast<const char*>(&v), sizeof v);
            }
        auto found = palettes_.find(colours);
        if (found == palettes_.end()) {
            // Faces of a few sets of colours in the whole program.
            if (palettes_.size() > 64) palettes_.clear();
            found = palettes_.insert(colours, palette);
        }
        return &*found;
    }
    mutable QHash<QByteArray, QPalette> palettes_;
};
}  // namespace

QPalette laboratoryPalette() {
    // The colours of the classic desktop the forms were designed on.
    const QColor buttonFace(0xD4, 0xD0, 0xC8);
    const QColor black(0, 0, 0);
    const QColor greyText(0x80, 0x80, 0x80);
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, buttonFace);
        p.setColor(g, QPalette::WindowText, disabled ? greyText : black);
        p.setColor(g, QPalette::Base, disabled ? buttonFace : clWindow);
        p.setColor(g, QPalette::AlternateBase, QColor(0xF4, 0xF4, 0xF4));
        p.setColor(g, QPalette::Text, disabled ? greyText : black);
        p.setColor(g, QPalette::PlaceholderText, greyText);
        p.setColor(g, QPalette::Button, buttonFace);
        p.setColor(g, QPalette::ButtonText, disabled ? greyText : black);
        p.setColor(g, QPalette::BrightText, clWindow);
        p.setColor(g, QPalette::Light, clWindow);
        p.setColor(g, QPalette::Midlight, QColor(0xE6, 0xE3, 0xDE));
        p.setColor(g, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
        p.setColor(g, QPalette::Dark, greyText);
        p.setColor(g, QPalette::Shadow, QColor(0x40, 0x40, 0x40));
        // A selection where the keyboard is not (a list without the focus, a
        // window behind a dialog) stays visible, in grey, so the one that has
        // the focus shows which it is.
        const bool inactive = g == QPalette::Inactive;
        p.setColor(g, QPalette::Highlight,
                   disabled   ? greyText
                   : inactive ? clInactiveSelection
                              : QColor(0x0A, 0x24, 0x6A));
        p.setColor(g, QPalette::HighlightedText, inactive ? black : clWindow);
        p.setColor(g, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
        p.setColor(g, QPalette::ToolTipText, black);
        p.setColor(g, QPalette::Link, QColor(0x00, 0x00, 0xFF));
        p.setColor(g, QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        p.setColor(g, QPalette::Accent, QColor(0x0A, 0x24, 0x6A));
#endif
    }
    return p;
}

QImage drawProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // The stem and its tip below the dial.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x70, 0x70, 0x70));
    p.drawRect(QRectF(29, 50, 6, 10));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(QRectF(29.5, 58, 5, 5));
    // The bezel and the white face.
    p.setBrush(QColor(0x45, 0x4A, 0x52));
    p.drawEllipse(QPointF(32, 28), 27, 27);
    p.setBrush(clWindow);
    p.drawEllipse(QPointF(32, 28), 22.5, 22.5);
    // The scale: long ticks every fifth division.
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 50; ++i) {
        const double a = 2 * pi * i / 50;
        const double r = i % 5 == 0 ? 15.5 : 18.5;
        p.setPen(QPen(Qt::black, i % 5 == 0 ? 1.6 : 0.8));
        p.drawLine(QPointF(32 + r * std::sin(a), 28 - r * std::cos(a)),
                   QPointF(32 + 21 * std::sin(a), 28 - 21 * std::cos(a)));
    }
    // The pointer, a little past zero.
    const double a = 2 * pi * 0.12;
    p.setPen(QPen(clRed, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32 - 5 * std::sin(a), 28 + 5 * std::cos(a)),
               QPointF(32 + 19 * std::sin(a), 28 - 19 * std::cos(a)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(QPointF(32, 28), 2.6, 2.6);
    return image;
}

namespace {

// The icon drawn at the size asked for, when first asked: a start with no
// window system that shows icons draws none, and the window shows sooner.
class ProgramIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->drawImage(rect, image(std::min(rect.width(), rect.height())));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(image(std::min(size.width(), size.height())));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : {16, 24, 32, 48, 64, 128, 256}) sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("tarvena"); }

private:
    QImage image(int side) {
        side = std::max(side, 1);
        auto found = drawn_.constFind(side);
        if (found == drawn_.constEnd()) found = drawn_.insert(side, drawProgramIcon(side));
        return *found;
    }
    QHash<int, QImage> drawn_;
};

}  // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine); }

QStyle* makeStyle() { return new TarvenaStyle; }

void setFormLook(QWidget* form, const QColor& background) {
    QPalette p = form->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Button, background);
    form->setPalette(p);
    form->setAutoFillBackground(true);
    form->setFont(sansFont());
}

void tightenCaption(QWidget* control, double pixelsPerLetter) {
    QFont f = control->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, -pixelsPerLetter);
    control->setFont(f);
}

void setFieldColour(QWidget* field, const QColor& colour) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}

}  // namespace platform
