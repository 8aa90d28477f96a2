#pragma once
// The one seam through which every message box and every modal dialog run
// passes. The program uses real windows; a test installs a DialogHandler that
// answers without a display and records what was shown.

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>
#include <vector>

class QDialog;
class QWidget;

namespace platform {

// Modal results, as the dialogs of the program report them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrYes = 6, mrNo = 7 };

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Information, Warning, Error, Question };

struct Message {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // Lines of the text shown whole, never broken inside (a folder's path):
    // wider than the box, they widen it.
    QStringList unbrokenLines = {};
};

// A message's text as the box shows it: rich text in which each unbroken
// line is a block of its own that does not wrap; the plain text when it has
// none.
QString messageBoxText(const Message& message);

// A file-save dialog as the program asks for it.
struct SaveFileRequest {
    QString title;
    QString filter;      // "Pliki CSV|*.csv|Wszystkie pliki|*.*": pairs of name and pattern
    QString defaultExt;  // added to a name typed without an extension, as ".csv"
    QString fileName;    // proposed name
    // The folder the dialog opens in. Left empty, askSaveFileName fills in the
    // folder of the last file saved through it in this run, at first the
    // user's documents folder.
    QString folder;
    // The command appends to the file chosen: an existing one is no reason
    // to ask whether to replace it.
    bool appends = false;
};

struct PrintDocument;

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // The file name chosen, or false when the user cancels.
    virtual bool saveFileName(const SaveFileRequest&, QString&) { return false; }
    // Returns the button pressed: mrOk, mrCancel, mrYes or mrNo.
    virtual int message(const Message& message) = 0;
    // Runs a dialog modally; returns its modal result.
    virtual int modal(QDialog& dialog) = 0;
    // Shows a document's print preview until the user closes it.
    virtual void preview(const PrintDocument& document);
};

// nullptr puts the real windows back.
void setDialogHandler(DialogHandler* handler);
DialogHandler* dialogHandler();

// The application's title, the default title of plain message boxes.
void setApplicationTitle(const QString& title);
QString applicationTitle();

int showMessage(const Message& message);
// A plain message box: the application's title, an OK button, no icon.
void ShowMessage(const QString& text);
// A warning of the program: title "Ostrzeżenie", OK button.
void ShowWarning(const QString& text);
// A data file that is there but could not be read is never rewritten from
// what was (not) read: the command that would rewrite it says so and stops.
void ShowUnreadFileKept(const QString& fileName);
// A command that must change a second file with the first refuses when that
// file is there but cannot be read (or is not of its format): going ahead
// without it would lose its data or leave them behind.
void ShowCommandRefusedForUnreadFile(const QString& fileName);

class AtomicWriter;
enum class Replacement;
// Puts prepared files in place together (replaceTogether); when that fails,
// says which file could not be ("Nie można otworzyć pliku ...").
Replacement replaceTogetherOrSay(const std::vector<AtomicWriter*>& files);
// After a replacement whose note could not be removed: `done` ("Czujnik
// został usunięty"), then why no data file is written until the next start.
void ShowReplacementNoteLeft(const QString& done);
enum class Written;
// After a write of the file named: false when it failed, for the caller to
// say; true when the bytes are in the file, having said so when the system
// did not confirm that they reached the disk, so that no one stores them a
// second time.
bool storedTellingUnconfirmed(Written written, const QString& fileName);
// A Yes/No question; true when the answer is Yes.
bool AskYesNo(const QString& text, const QString& title);

// Asks for a file to save to; false when cancelled. A file chosen makes its
// folder the one the next save dialog opens in.
bool askSaveFileName(const SaveFileRequest& request, QString& fileName);
// The folder the next save dialog opens in; setLastSaveFolder(QString())
// goes back to the user's documents folder.
QString nextSaveFolder();
void setLastSaveFolder(const QString& folder);

// The control a dialog's focus starts in: the first in its tab order that
// takes the focus; null when none does.
QWidget* firstInTabOrder(QDialog& dialog);

// Runs a dialog modally through the seam and returns its modal result; the
// dialog is centred on its screen first and its focus put on the first
// control of its tab order, for a test's handler too.
// Dialogs close themselves with QDialog::done(result).
int runModal(QDialog& dialog);
// The same for a dialog opened from a window of its own (the print preview):
// it stands over that window while it runs, since a dialog of the main
// window would bring the main window up over it.
int runModalOverActiveWindow(QDialog& dialog);

// The print preview of a document, through the seam; returns when it is
// closed, and the main window is told that a window that was not modal closed.
void showPrintPreview(const PrintDocument& document);

// A dialog's opening handler, run each time the dialog is run modally: on
// screen right after it is shown, under a test's handler just before the
// test acts in it. So a test drives a dialog through its real opening.
void setOnActivate(QDialog& dialog, std::function<void()> handler);

// True while the dialog is being run modally (shown on screen, or answered by
// a test's handler), until it closes itself.
bool runningModally(const QDialog& dialog);

// The main window reloads on activation only the first time and when the
// focus comes back from a window that was not modal (the report preview);
// such a window says so when it closes.
void noteNonModalWindowClosed();
bool takeNonModalWindowClosed();

// The application's standard exception display: the message in a box with
// the application's title and an error icon.
void ShowException(const QString& message);

// Runs one command; an error it does not catch itself is shown by the
// standard exception display and the program goes on.
void guard(const std::function<void()>& command);

// Runs `work` between commands: at once when no guarded command is running,
// otherwise when the outermost one ends (a command holds rows by their place
// across its dialogs, so nothing may move them under it).
void betweenCommands(std::function<void()> work);

// Wraps a handler for a signal connection, so every event handler is guarded.
template <typename F>
auto guarded(F f) {
    return [f](auto&&... args) {
        guard([&] {
            if constexpr (std::is_invocable_v<F, decltype(args)...>)
                f(args...);
            else
                f();
        });
    };
}

}  // namespace platform
