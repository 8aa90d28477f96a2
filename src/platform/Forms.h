#pragma once
// Small helpers for laying out a form's controls at their designed pixels.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class QAbstractButton;
class QFrame;
class QKeyEvent;
class QLabel;
class QMargins;
class QPushButton;
class QRect;
class QSize;
class QWidget;

namespace platform {

// A label whose text starts at (x, y), sized to its text.
QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y);
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
// A form's section heading: a label in bold fixed-width maroon.
QLabel* makeHeading(QWidget* parent, const QString& text, int x, int y);
QLabel* makeHeading(QWidget* parent, const char* name, const QString& text, int x, int y);
// A button of a dialog that only a click presses: neither the default nor
// the automatic default, so Enter belongs to the field; with the hand cursor.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
// The "&Zapisz" (default) and "&Anuluj" buttons of a dialog that saves what
// it edits, side by side about `centreX`, their tops at `y`: "Zapisz" runs
// `save` (guarded: an error is shown, never thrown out of the click), and
// "Anuluj" ends the dialog with mrCancel.
std::pair<QPushButton*, QPushButton*> makeSaveCancelButtons(QDialog* dialog, int centreX, int y,
                                                            std::function<void()> save);
// A thin horizontal line of a form, plain or sunken like a bevel.
QFrame* makeLine(QWidget* parent, const char* name, const QRect& geometry, bool sunken = false);
// Fixed client size of a dialog with a border that cannot be resized.
void setFixedClientSize(QWidget* form, int width, int height);
// Where a top-level window goes: its inside (client) rectangle, given the
// screen's available area, the frame the window manager puts around it and
// the size it asks for. Window and frame are centred in the area, shrunk to
// it where the window may be that small, and never start above or left of
// it: the title bar stays within reach when the window is larger than the
// screen (a high scale factor on a small screen).
QRect placedOnScreen(const QRect& area, const QMargins& frame, const QSize& size, const QSize& minimum = QSize());
// The frame the window manager puts around the window: as it was last seen,
// or, before the window was ever framed, that of another window already on
// screen or a title bar and border of the usual size.
QMargins windowFrame(const QWidget* window);
// Centres a top-level window on the screen it is on, fitted to it frame included.
void centreOnScreen(QWidget* window);
// The same for the first showing of a window; once the window manager has
// framed it, a frame larger than expected that leaves it (its title bar)
// outside the screen places it again, from the size it asked for.
void placeOnScreenAtStart(QWidget* window);

// A dialog that only its own buttons close: Enter and Escape, which would
// otherwise press a default button or cancel it, do nothing. The window
// manager's close (the title bar's button, Alt+F4) is its cancel button's
// click, so closing the window can end the dialog in no way its buttons
// cannot; without a cancel button it rejects the dialog.
class ButtonsOnlyDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void setCancelButton(QAbstractButton* button);
    // What QDialog's close event runs: the cancel button's click, which a
    // disabled button refuses as it refuses the mouse.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QAbstractButton> cancel_;
};

// A window made at its first use rather than at start-up, then kept: it is
// used as the pointer to it would be. The program's start-up says how it is
// made; reset() forgets it once its owner has deleted it.
template <class Form>
class FormOnFirstUse {
public:
    void setMake(std::function<Form*()> make) {
        make_ = std::move(make);
        form_ = nullptr;
    }
    void reset() {
        make_ = nullptr;
        form_ = nullptr;
    }
    // Whether it has been made; asks for nothing to be made.
    bool made() const { return form_ != nullptr; }
    // Null only when no way to make it is set.
    Form* get() const {
        if (!form_ && make_) form_ = make_();
        return form_;
    }
    Form* operator->() const { return get(); }
    Form& operator*() const { return *get(); }
    operator Form*() const { return get(); }

private:
    std::function<Form*()> make_;
    mutable Form* form_ = nullptr;
};

}  // namespace platform
