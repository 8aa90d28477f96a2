/*
 * Works out where each control goes in a resized window, one axis at a time, from its design
 * rectangle and anchors. AnchorLayout::place records every control with its design rectangle, and
 * apply recomputes all of them from those designs rather than from their current geometry, so
 * repeated resizes do not add up errors.
 */
#include "platform/Anchors.h"

#include <QWidget>

namespace platform {
namespace {
// One axis: anchored to the near edge, the far edge, both, or neither (then
// the control keeps its share of the window).
void axis(int pos, int len, int designSpace, int space, bool nearEdge, bool farEdge, int& outPos, int& outLen) {
    const int delta = space - designSpace;
    outLen = len;
    if (nearEdge && farEdge) {
        outPos = pos;
        outLen = std::max(0, len + delta);
    } else if (farEdge) {
        outPos = pos + delta;
    } else if (nearEdge) {
        outPos = pos;
    } else {
        // The control's centre keeps its share of the window, in integer arithmetic: pos 100, len
        // 20, designSpace 400, space 800 gives centre 110 scaled to 220, then minus 10 puts it at
        // 210.
        outPos = designSpace > 0 ? (pos + len / 2) * space / designSpace - len / 2 : pos;
    }
}
}  // namespace

QRect anchoredRect(const QRect& design, const QSize& designClient, const QSize& client, int anchors) {
    int x, w, y, h;
    axis(design.x(), design.width(), designClient.width(), client.width(), anchors & akLeft, anchors & akRight, x, w);
    axis(design.y(), design.height(), designClient.height(), client.height(), anchors & akTop, anchors & akBottom, y,
         h);
    return QRect(x, y, w, h);
}

void AnchorLayout::place(QWidget* control, const QRect& design, int anchors) {
    control->setGeometry(design);
    items_.push_back({control, design, anchors});
}

void AnchorLayout::apply(const QSize& client) const {
    for (const Item& item : items_)
        item.control->setGeometry(anchoredRect(item.design, designClient_, client, item.anchors));
}

}  // namespace platform
