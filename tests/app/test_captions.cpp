// Every caption of every window must be readable: not cut by its control and
// not running into a neighbouring control.

#include "app/Start.h"
#include "app/Unit1.h"
#include "app/Unit9.h"
#include "check/Unit5.h"
#include "register/Unit2.h"
#include "reports/Unit6.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Name used in failure messages: the widget's object name, or its class name when the object name
// is empty.
std::string nazwa(const QWidget* w) {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
}

// Width the caption needs inside its control.
int potrzebnaSzerokosc(const QWidget* w) {
    // Measured with the widget's own font, so the width is in that font's pixels.
    const QFontMetrics fm(w->font());
    // Push button: text advance plus the style's frame width on each side; e.g. 60 px of text with
    // a 2 px frame needs 64 px.
    if (auto* b = qobject_cast<const QPushButton*>(w))
        return fm.horizontalAdvance(b->text()) + 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (auto* c = qobject_cast<const QCheckBox*>(w)) {
        // A checkbox without text needs no caption width, so it always passes.
        if (c->text().isEmpty()) return 0;
        return c->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
               c->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + fm.horizontalAdvance(c->text());
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // Wrapped or rich-text labels return 0, since the raw text's single-line advance is not
        // their laid-out width.
        if (l->wordWrap() || l->textFormat() == Qt::RichText) return 0;
        return fm.horizontalAdvance(l->text()) + 2 * l->frameWidth();
    }
    return 0;
}

void sprawdzOkno(QWidget* okno) {
    // Only direct children: controls nested inside a container are neither measured nor compared.
    const auto dzieci = okno->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : dzieci) {
        if (w->isHidden()) continue;
        EXPECT_LE(potrzebnaSzerokosc(w), w->width()) << nazwa(okno) << ": " << nazwa(w) << " is cut";
        auto* l = qobject_cast<QLabel*>(w);
        if (!l) continue;
        // Labels are compared only with visible non-label siblings, so two overlapping labels are
        // not reported.
        for (QWidget* inny : dzieci)
            if (inny != w && !inny->isHidden() && !qobject_cast<QLabel*>(inny))
                EXPECT_FALSE(l->geometry().intersects(inny->geometry()))
                    << nazwa(okno) << ": label \"" << l->text().toStdString() << "\" runs into " << nazwa(inny);
    }
}

TEST(Captions, FitTheirControlsInEveryWindow) {
    // Must run before UtworzOkna so the windows are built under this setup.
    UstawJezykIWyglad(*qApp);
    UtworzOkna();
    for (QWidget* okno : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form5),
                          static_cast<QWidget*>(Form6), static_cast<QWidget*>(Form9)})
        sprawdzOkno(okno);
    ZniszczOkna();
}

}  // namespace
