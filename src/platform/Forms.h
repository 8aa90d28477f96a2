#pragma once
// Small helpers for laying out a form's controls at their designed pixels.

#include <QString>

class QKeyEvent;
class QLabel;
class QWidget;

namespace platform {

// A label whose text starts at (x, y), sized to its text.
QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y);
// Fixed client size of a dialog with a border that cannot be resized.
void setFixedClientSize(QWidget* form, int width, int height);
// Centres a top-level window on the screen it is on.
void centreOnScreen(QWidget* window);
// For a dialog that only its own buttons close: takes Enter and Escape, which
// would otherwise press a default button or cancel it; true when taken.
bool takeClosingKey(QKeyEvent* event);

}  // namespace platform
