/*
 * Checks that the program's own style paints a push button's face exactly as Fusion paints it for
 * the same option. One helper draws the command-button panel into a transparent image. Another
 * gives each case a fresh palette object built from the laboratory palette, with its button and
 * window colours set. For each colour and state case, the test draws with Fusion first, then with
 * the program style, and compares the two images.
 */
#include "platform/Look.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

QImage twarzPrzycisku(QStyle& styl, const QStyleOptionButton& opcja) {
    // Four pixels of extra width and height mean that any ink drawn past the button's rect is
    // compared too.
    QImage obraz(opcja.rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    styl.drawPrimitive(QStyle::PE_PanelButtonCommand, &opcja, &p, nullptr);
    return obraz;
}

// Each control has a palette object of its own, as in a form.
QPalette osobnaPaleta(const QColor& tlo) {
    QPalette p = laboratoryPalette();
    p.setColor(QPalette::Button, tlo);
    p.setColor(QPalette::Window, tlo);
    return p;
}

}  // namespace

// Buttons share a drawn face when their colours agree, and each face is the
// one Fusion draws for its own palette, whatever was drawn before it.
TEST(ProgramStyle, AButtonFaceIsTheOneOfItsOwnColoursAndState) {
    std::unique_ptr<QStyle> program(makeStyle());
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    struct Case {
        QColor tlo;
        QStyle::State stan;
        bool domyslny;
    };
    // The first two cases are identical, so drawing the same colours twice in a row is checked.
    const Case przypadki[] = {
        {clSilver, QStyle::State_Enabled | QStyle::State_Raised, false},
        {clSilver, QStyle::State_Enabled | QStyle::State_Raised, false},
        {clYellow, QStyle::State_Enabled | QStyle::State_Raised, false},
        {clSilver, QStyle::State_Enabled | QStyle::State_Sunken, false},
        {clLime, QStyle::State_Enabled | QStyle::State_Raised, true},
        {clSilver, QStyle::State_Raised, false},
        {QColor(0xD4, 0xD0, 0xC8), QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_HasFocus, false},
    };
    for (const Case& c : przypadki) {
        QStyleOptionButton opcja;
        opcja.rect = QRect(0, 0, 135, 25);
        opcja.state = c.stan;
        opcja.features = c.domyslny ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        opcja.palette = osobnaPaleta(c.tlo);
        const QImage wzor = twarzPrzycisku(*fusion, opcja);
        // A second palette object with the same colours, so the program style never draws with the
        // very object Fusion used.
        opcja.palette = osobnaPaleta(c.tlo);
        // On a mismatch, the colour's name and the state's bits are printed.
        EXPECT_EQ(twarzPrzycisku(*program, opcja), wzor) << c.tlo.name().toStdString() << " " << int(c.stan);
    }
}
