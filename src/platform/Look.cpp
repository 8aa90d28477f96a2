#include "platform/Look.h"

#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace platform {

QFont sansFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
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
    QFont f(QStringLiteral("Liberation Mono"));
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
};
}  // namespace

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
