/*
 * Swaps the platform's dialog handler for scripted answers: the constructor installs this object
 * and keeps the handler it replaced, and the destructor puts that one back, so two instances must
 * end in the reverse order of their making. Message boxes, modal dialogs and save dialogs each
 * take the front of their own queue, filled beforehand by answerNext, onNextModal and saveAsNext.
 * Each call is recorded before its answer is chosen, so a call that fails the test still shows in
 * messages, modalRuns or saveRequests.
 */
#include "support/ScriptedDialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() : previous_(platform::dialogHandler()) { platform::setDialogHandler(this); }

ScriptedDialogs::~ScriptedDialogs() { platform::setDialogHandler(previous_); }

void ScriptedDialogs::answerNext(int result) { answers_.push_back(result); }

void ScriptedDialogs::onNextModal(ModalScript script) { modals_.push_back(std::move(script)); }

int ScriptedDialogs::message(const platform::Message& m) {
    messages.push_back(m);
    if (!answers_.empty()) {
        const int r = answers_.front();
        answers_.pop_front();
        return r;
    }
    // With no scripted answer, a box whose only button is OK gets OK. Any other box fails the test
    // and gets the refusing answer: No for a Yes/No question, Cancel for the rest.
    if (m.buttons == platform::Buttons::Ok) return platform::mrOk;
    ADD_FAILURE() << "unexpected question: " << m.text.toStdString();
    return m.buttons == platform::Buttons::YesNo ? platform::mrNo : platform::mrCancel;
}

int ScriptedDialogs::modal(QDialog& dialog) {
    modalRuns << dialog.objectName();
    if (modals_.empty()) {
        ADD_FAILURE() << "unexpected modal dialog: " << dialog.objectName().toStdString();
        return platform::mrCancel;
    }
    ModalScript script = std::move(modals_.front());
    modals_.pop_front();
    const int r = script(dialog);
    // A script that returns mrNone lets the dialog decide, for example by clicking its accept
    // button, which sets dialog.result().
    return r != platform::mrNone ? r : dialog.result();
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

bool ScriptedDialogs::saveFileName(const platform::SaveFileRequest& request, QString& fileName) {
    saveRequests.push_back(request);
    if (saves_.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << request.title.toStdString();
        return false;
    }
    fileName = saves_.front();
    saves_.pop_front();
    // A queued empty name stands for a cancelled dialog, so the call reports false.
    return !fileName.isEmpty();
}

void ScriptedDialogs::preview(const platform::PrintDocument& document) {
    previews.push_back(document);
    if (whilePreviewOpen) whilePreviewOpen(document);
}
