#pragma once
// The fonts and colours the laboratory's windows were designed with.
// Liberation Sans is metric-compatible with Arial and stands in for
// MS Sans Serif; sizes are in pixels so the designed positions fit.

#include <QColor>
#include <QFont>

class QIcon;
class QImage;
class QPalette;
class QStyle;
class QWidget;

namespace platform {

QFont sansFont(int pixelSize = 11, bool bold = false);  // 11 px: the 8 pt of a 96 dpi desk
QFont arialFont(int pointSize, bool bold = false);
QFont fixedsysFont();  // bold fixed-width headings

inline const QColor clSilver(0xC0, 0xC0, 0xC0);
inline const QColor clLime(0x00, 0xFF, 0x00);
inline const QColor clMaroon(0x80, 0x00, 0x00);
inline const QColor clRed(0xFF, 0x00, 0x00);
inline const QColor clGreen(0x00, 0x80, 0x00);
inline const QColor clYellow(0xFF, 0xFF, 0x00);
inline const QColor clWindow(0xFF, 0xFF, 0xFF);
// The selection of a list or field that does not have the keyboard.
inline const QColor clInactiveSelection(0xC0, 0xC0, 0xC0);

// Every colour role of the designed windows, in every state: black text on
// white fields and silver forms; a selection is dark blue where the keyboard
// is and grey elsewhere. Set on the application, it stands in for a
// desktop theme's palette, whose light text would fall on the fixed light
// backgrounds of the forms, lists and tables.
QPalette laboratoryPalette();

// The program's icon, a dial gauge, drawn at any size; the window's icon and
// the one installed for the desktop's menu are this drawing.
QImage drawProgramIcon(int size);
QIcon programIcon();

// Fusion with the narrow button margins of the designed windows, so that
// captions fit buttons sized in pixels.
QStyle* makeStyle();

// Draws a caption's letters a little closer, for the few captions that the
// substitute font makes wider than the designed control.
void tightenCaption(QWidget* control, double pixelsPerLetter);

// A form's background colour and default font.
void setFormLook(QWidget* form, const QColor& background = clSilver);
// Background of an edit or combo box (silver when locked).
void setFieldColour(QWidget* field, const QColor& colour);

}  // namespace platform
