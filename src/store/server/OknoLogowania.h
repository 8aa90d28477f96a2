#pragma once
// "Logowanie do serwera laboratorium": who logs in and the password, asked
// at start when the server wants a password that neither ~/.pgpass nor the
// environment gives. The password lives in this dialog and the connection
// only, never in a file.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class OknoLogowania : public QDialog {
    Q_OBJECT
public:
    // `serwer` says where the data are; `powod` why the password is asked
    // again (empty the first time).
    OknoLogowania(const QString& serwer, const QString& uzytkownik, const QString& powod, QWidget* parent = nullptr);

    QLabel* Label1;        // where, and why asked again
    QLineEdit* Edit1;      // "Użytkownik:"
    QLineEdit* Edit2;      // "Hasło:"
    QPushButton* Button1;  // "Zaloguj"
    QPushButton* Button2;  // "Anuluj"
};
