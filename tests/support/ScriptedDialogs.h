#pragma once
// Answers message boxes and modal dialogs without a display and records what
// was shown, in order. Installed for the lifetime of the object.

#include "platform/Dialogs.h"
#include "platform/Report.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class ScriptedDialogs : public platform::DialogHandler {
public:
    using ModalScript = std::function<int(QDialog&)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The button the user presses at the next message box (mrOk, mrYes, mrNo...).
    // Without one, a box with an OK button is answered OK and a question fails the test.
    void answerNext(int result);
    // What the user does in the next modal dialog: fill its controls, press a
    // button. Returns the modal result, or mrNone to take the dialog's own result.
    void onNextModal(ModalScript script);

    // The file name the user picks in the next save dialog; empty cancels.
    void saveAsNext(const QString& fileName) { saves_.push_back(fileName); }

    int message(const platform::Message& message) override;
    bool saveFileName(const platform::SaveFileRequest& request, QString& fileName) override;
    std::vector<platform::SaveFileRequest> saveRequests;
    int modal(QDialog& dialog) override;
    // A preview is taken, not shown: its documents are kept in order, and the
    // script, if any, acts while it is "open" (saving a PDF, say).
    void preview(const platform::PrintDocument& document) override;
    std::vector<platform::PrintDocument> previews;
    std::function<void(const platform::PrintDocument&)> whilePreviewOpen;

    std::vector<platform::Message> messages;
    QStringList modalRuns;  // object names of the dialogs run, in order
    QStringList texts() const;
    int pendingAnswers() const { return int(answers_.size()); }
    int pendingModals() const { return int(modals_.size()); }

private:
    platform::DialogHandler* previous_;
    std::deque<int> answers_;
    std::deque<ModalScript> modals_;
    std::deque<QString> saves_;
};

// Readable geometry in test failures.
#include <QApplication>
#include <QRect>
#include <QWidget>

// The visible top-level window of that title (the print preview, say), or nullptr.
inline QWidget* visibleWindowTitled(const QString& title) {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) found = w;
    return found;
}

#include <ostream>
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
