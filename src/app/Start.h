#pragma once
// Start-up: the application's look and language, and the windows.

class QApplication;

// Polish texts in Qt's own dialogs and the date picker, the laboratory's fonts.
void UstawJezykIWyglad(QApplication& app);
// Chooses the data folder for this run and makes it; a user's data in the
// folder of an earlier version are moved whole to the user's folder first.
// Says when they were moved, when they could not be because both folders are
// there, and when the folder cannot be made.
void PrzygotujFolderDanych();
// The data folder's lock file, held from start-up to exit.
extern const char* const kPlikBlokady;
// Takes the data folder for this copy of the program. False, after telling the
// operator, when another copy runs on the same folder or the lock cannot be
// written to a folder that could be (a full disk): the program then ends
// without writing anything. A folder read-only by design runs unlocked.
bool ZablokujFolderDanych();
void ZwolnijFolderDanych();
// Before anything is read: takes back an append that a crash cut short, and
// finishes a replacement of data files that a crash or power loss cut short (a
// gauge deletion changes the register and the check database together), so
// the two always agree. When it cannot, it says which file, and its note stays:
// no data file is written until a later start finishes it.
void DokonczZamianePlikow();
// After that: a data folder of the user's own gets the shipped data files it
// lacks (the first start of an installed program).
void UzupelnijFolderDanych();
// Creates Form1; Form2 to Form9 and QuickReport7 are made at their first use.
// They live until ZniszczOkna.
void UtworzOkna();
void ZniszczOkna();
// The whole program: start-up, the message loop until the main window closes.
int UruchomProgram(int argc, char** argv);
