#include "app/Start.h"

#include "acquisition/Unit3.h"
#include "acquisition/Unit4.h"
#include "app/Unit1.h"
#include "app/Unit9.h"
#include "check/Unit5.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Look.h"
#include "platform/TextFiles.h"
#include "register/Unit2.h"
#include "reports/Unit6.h"
#include "reports/Unit7.h"
#include "reports/Unit8.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UstawJezykIWyglad(QApplication& app) {
    platform::setApplicationTitle(QStringLiteral("Tarvena"));
    QApplication::setApplicationName(QStringLiteral("Tarvena"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    static QTranslator qtPolski;
    if (qtPolski.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtPolski);
    QApplication::setStyle(platform::makeStyle());
    QApplication::setFont(platform::sansFont());
}

void DokonczZamianePlikow() {
    QString plik;
    if (!platform::finishInterruptedReplacement(platform::dataFolder(), &plik))
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QFileInfo(plik).fileName());
}

void UtworzOkna() {
    Form1 = new TForm1;
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(Form1);
    Form5 = new TForm5(Form1);
    Form6 = new TForm6(Form1);
    QuickReport7 = new TQuickReport7(Form1);
    Form8 = new TForm8(Form1);
    Form9 = new TForm9(Form1);
}

void ZniszczOkna() {
    delete Form1;  // owns the others
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    QuickReport7 = nullptr;
    Form8 = nullptr;
    Form9 = nullptr;
}

int UruchomProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    int wynik = 1;
    try {
        UstawJezykIWyglad(app);
        DokonczZamianePlikow();
        UtworzOkna();
        Form1->show();
        Form1->activateWindow();
        wynik = app.exec();
        ZniszczOkna();
    } catch (const platform::Exception& e) {
        platform::ShowException(e.message());
    } catch (const std::exception& e) {
        platform::ShowException(QString::fromLocal8Bit(e.what()));
    }
    return wynik;
}
