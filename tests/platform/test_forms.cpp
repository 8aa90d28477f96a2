// Where a window goes on its screen, frame included.

#include "platform/Forms.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

using namespace platform;

TEST(WindowPlacement, TheWindowAndItsFrameFitTheScreenWithTheTitleBarWithinReach) {
    const QSize glowne(806, 564);  // the main window as designed
    const struct {
        const char* przypadek;
        QRect obszar;  // the screen's available area
        QMargins ramka;
        QSize rozmiar, minimum;
        QRect wynik;  // the window's inside
    } przypadki[] = {
        {"fits: centred, frame included", QRect(0, 0, 1280, 1024), QMargins(1, 20, 1, 5), glowne, QSize(),
         QRect(237, 237, 806, 564)},
        // 1600 x 1000 at a scale factor of 2: the frame of 1, 20, 1, 5 screen pixels in the window's own.
        {"larger than the screen: shrunk to it, the title bar at its top", QRect(0, 0, 800, 500), QMargins(1, 10, 1, 3),
         glowne, QSize(), QRect(1, 10, 798, 487)},
        {"a panel above the area", QRect(0, 30, 1280, 994), QMargins(4, 24, 4, 4), glowne, QSize(),
         QRect(237, 255, 806, 564)},
        {"a screen right of the first", QRect(1280, 0, 1024, 768), QMargins(1, 20, 1, 5), glowne, QSize(),
         QRect(1389, 109, 806, 564)},
        {"a screen left of the first", QRect(-1024, 0, 1024, 768), QMargins(1, 20, 1, 5), glowne, QSize(),
         QRect(-915, 109, 806, 564)},
        {"a dialog that cannot shrink: its top on the screen, its bottom out", QRect(0, 0, 800, 500),
         QMargins(1, 10, 1, 3), QSize(520, 557), QSize(520, 557), QRect(140, 10, 520, 557)},
        {"shrunk no further than the window's minimum", QRect(0, 0, 800, 500), QMargins(1, 10, 1, 3), glowne,
         QSize(640, 495), QRect(1, 10, 798, 495)},
        {"exactly the area", QRect(0, 0, 808, 589), QMargins(1, 20, 1, 5), glowne, QSize(), QRect(1, 20, 806, 564)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        const QRect w = placedOnScreen(p.obszar, p.ramka, p.rozmiar, p.minimum);
        EXPECT_EQ(w, p.wynik);
        // Whatever the size, the frame's top-left corner, and so the title bar, lies in the area.
        EXPECT_TRUE(p.obszar.contains(w.marginsAdded(p.ramka).topLeft()));
    }
}
