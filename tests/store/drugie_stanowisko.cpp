// A second bench in a process of its own: the program's windows on the lab
// server, doing one thing an operator does, its dialogs answered by script,
// and saying on standard output what it saw. The tests start it beside
// their own bench.
//
//   drugie_stanowisko FOLDER czekaj-na-sprawdzenie WIERSZ NR
//       selects the gauge in row WIERSZ and waits (up to 10 s) until its
//       check list shows a check NR stored elsewhere: "widzi NR".
//   drugie_stanowisko FOLDER edytuj WIERSZ PRODUCENT ZNACZNIK
//       opens "Edytuj czujnik" on row WIERSZ, types PRODUCENT, says
//       "okno otwarte", waits for the file ZNACZNIK, saves; prints every
//       message and, if the dialog comes back, "okno wróciło: <what it holds>".
//   drugie_stanowisko FOLDER zapisz-sprawdzenie WIERSZ NR
//       re-saves the table of the gauge's first check as a new check NR,
//       saying "zapisuje" just before and "zapisano" after.
// FOLDER is the bench's data folder, with its serwer.tvr.

#include "app/Start.h"
#include "app/Unit1.h"
#include "check/Unit5.h"
#include "platform/DataFolder.h"
#include "platform/Grids.h"
#include "register/Unit2.h"
#include "store/PlikSerwera.h"
#include "store/server/MagazynSerwera.h"
#include "support/Czekanie.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

void powiedz(const QString& tekst) {
    std::printf("%s\n", tekst.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    platform::setDataFolder(a[1]);
    UstawJezykIWyglad(app);
    ScriptedDialogs okna;
    magazyn::ustawOtwarcieSerwera(serwer::otworzMagazynSerwera);
    if (!magazyn::wybierzMagazyn()) {
        for (const QString& t : okna.texts()) powiedz(QStringLiteral("wiadomość: ") + t);
        return 3;
    }
    UtworzOkna();
    Form1->show();
    QCoreApplication::processEvents();
    const QString polecenie = a[2];
    const int wiersz = a[3].toInt();
    Form1->ListView1->selectRow(wiersz);
    int wynik = 0;
    if (polecenie == QLatin1String("czekaj-na-sprawdzenie") && a.size() == 5) {
        powiedz(QStringLiteral("gotowe"));
        const QString nr = a[4];
        const bool widzi = czekajAz(
            [&] {
                for (int w = 0; w < Form1->ListView2->rowCount(); ++w)
                    if (Form1->ListView2->caption(w) == nr) return true;
                return false;
            },
            10000);
        powiedz(widzi ? QStringLiteral("widzi ") + nr : QStringLiteral("nie widzi ") + nr);
        wynik = widzi ? 0 : 1;
    } else if (polecenie == QLatin1String("edytuj") && a.size() == 6) {
        const QString producent = a[4];
        const QString znacznik = a[5];
        okna.onNextModal([&](QDialog&) {
            Form2->Edit2->setText(producent);
            powiedz(QStringLiteral("okno otwarte"));
            czekajAz([&] { return QFile::exists(znacznik); }, 20000);
            Form2->Button2->click();
            return platform::mrNone;
        });
        okna.onNextModal([&](QDialog&) {
            powiedz(QStringLiteral("okno wróciło: ") + Form2->Edit2->text());
            return platform::mrCancel;
        });
        Form1->Button2->click();
    } else if (polecenie == QLatin1String("zapisz-sprawdzenie") && a.size() == 5) {
        const QString nr = a[4];
        Form1->ListView2->selectRow(0);
        Form1->CheckBox1->click();
        okna.onNextModal([&](QDialog&) {
            for (QLineEdit* e : {Form5->Edit1, Form5->Edit2, Form5->Edit3}) e->setText(QStringLiteral("-"));
            Form5->Edit4->setText(QStringLiteral("1"));
            Form5->Edit5->setText(QStringLiteral("2"));
            Form5->Edit6->setText(nr);
            Form5->Edit7->setText(QStringLiteral("Ola"));
            powiedz(QStringLiteral("zapisuje"));
            Form5->Button1->click();
            return platform::mrNone;
        });
        Form1->CheckBox1->click();
        if (Form1->ListView2->rowCount() > 0 && Form1->ListView2->caption(Form1->ListView2->rowCount() - 1) == nr)
            powiedz(QStringLiteral("zapisano"));
    } else {
        wynik = 2;
    }
    for (const QString& t : okna.texts()) powiedz(QStringLiteral("wiadomość: ") + t);
    ZniszczOkna();
    magazyn::ustaw(nullptr);
    return wynik;
}
