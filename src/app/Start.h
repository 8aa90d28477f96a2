#pragma once
// Start-up: the application's look and language, and all windows, created once.

class QApplication;

// Polish texts in Qt's own dialogs and the date picker, the laboratory's fonts.
void UstawJezykIWyglad(QApplication& app);
// Before anything is read: finishes a replacement of data files that a crash
// or power loss cut short (a gauge deletion changes the register and the check
// database together), so the two always agree. Shows the file's message when
// it cannot be finished.
void DokonczZamianePlikow();
// Creates Form1 to Form9 and QuickReport7, in this order; they live until exit.
void UtworzOkna();
void ZniszczOkna();
// The whole program: start-up, the message loop until the main window closes.
int UruchomProgram(int argc, char** argv);
