#pragma once
// Keeps controls at their distance to the edges they are anchored to when the
// window is resized; a control anchored to two opposite edges stretches.

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace platform {

enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Where a control designed at `design` in a window of `designClient` goes in a
// window of `client`.
QRect anchoredRect(const QRect& design, const QSize& designClient, const QSize& client, int anchors);

class AnchorLayout {
public:
    explicit AnchorLayout(const QSize& designClient) : designClient_(designClient) {}
    // Places the control at its design position and remembers its anchors.
    void place(QWidget* control, const QRect& design, int anchors);
    void apply(const QSize& client) const;

private:
    struct Item {
        QWidget* control;
        QRect design;
        int anchors;
    };
    QSize designClient_;
    std::vector<Item> items_;
};

}  // namespace platform
