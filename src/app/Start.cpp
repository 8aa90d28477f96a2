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
#include "reports/Unit10.h"
#include "reports/Unit11.h"
#include "reports/Unit6.h"
#include "reports/Unit7.h"
#include "reports/Unit8.h"
#include "store/PlikSerwera.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QTranslator>

#include <memory>

void UstawJezykIWyglad(QApplication& app) {
    platform::setApplicationTitle(QStringLiteral("Tarvena"));
    QApplication::setApplicationName(QStringLiteral("Tarvena"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    static QTranslator qtPolski;
    if (qtPolski.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtPolski);
    QApplication::setStyle(platform::makeStyle());
    // After the style, which would bring back the desktop's colours.
    QApplication::setPalette(platform::laboratoryPalette());
    QApplication::setFont(platform::sansFont());
    QApplication::setWindowIcon(platform::programIcon());
}

namespace {
std::unique_ptr<QLockFile>& blokadaFolderu() {
    static std::unique_ptr<QLockFile> blokada;
    return blokada;
}
}  // namespace

const char* const kPlikBlokady = platform::kLockFile;

namespace {
QString folderDanych() { return QDir::toNativeSeparators(QDir(platform::dataFolder()).absolutePath()); }

// A message that names a folder on a line of its own, never broken inside:
// a path cut after its first "/" is hard to read and to type again.
void pokazZFolderem(const QString& tekst, const QString& folder) {
    platform::showMessage({tekst, QString(), platform::Buttons::Ok, platform::Icon::None, {folder}});
}
}  // namespace

bool ZablokujFolderDanych() {
    auto blokada = std::make_unique<QLockFile>(platform::dataPath(QLatin1String(kPlikBlokady)));
    // Never taken over for its age: a copy on another computer may hold it for
    // days. A lock of this computer whose program is gone (a crash, a power
    // cut) is taken over all the same, by its process and boot.
    blokada->setStaleLockTime(0);
    if (blokada->tryLock(0)) {
        blokadaFolderu() = std::move(blokada);
        return true;
    }
    if (blokada->error() != QLockFile::LockFailedError) {
        // A folder read-only by design (a read-only share or mount, no right
        // to write) cannot be written by either copy; the program runs to
        // show what is there.
        if (!QFileInfo(platform::dataFolder()).isWritable()) return true;
        // Anything else (a full disk, a write error) leaves the folder
        // writable without a lock: a second copy could start on it and the
        // two would write the register and the checks over each other.
        const QString folder = folderDanych();
        pokazZFolderem(QStringLiteral("Nie można założyć blokady (pliku %1) w folderze danych:\n%2\nDysk jest pełny "
                                      "albo zapis się nie udał. Bez blokady drugi program mógłby w tym samym czasie "
                                      "zmieniać te same dane, dlatego ten program zostanie zamknięty bez zmian w "
                                      "danych. Zwolnij miejsce na dysku lub sprawdź dysk i uruchom program ponownie.")
                           .arg(QLatin1String(kPlikBlokady), folder),
                       folder);
        return false;
    }
    qint64 pid = 0;
    QString komputer, program;
    blokada->getLockInfo(&pid, &komputer, &program);
    QString kto = QStringLiteral("komputer %1").arg(komputer.isEmpty() ? QStringLiteral("?") : komputer);
    if (pid > 0) kto += QStringLiteral(", proces %1").arg(pid);
    const QString folder = folderDanych();
    pokazZFolderem(QStringLiteral("Program Tarvena jest już uruchomiony na tych danych (%1), w folderze:\n%2\n"
                                  "Ten program zostanie zamknięty bez zmian w danych.")
                       .arg(kto, folder),
                   folder);
    return false;
}

void ZwolnijFolderDanych() { blokadaFolderu().reset(); }

void DokonczZamianePlikow() {
    QString plik;
    // Its note stays, so no data file is written until a start can finish it.
    if (!platform::finishInterruptedAppend(platform::dataFolder(), &plik) ||
        !platform::finishInterruptedReplacement(platform::dataFolder(), &plik))
        platform::ShowMessage(QStringLiteral("Nie można dokończyć przerwanego zapisu pliku %1. Do ponownego "
                                             "uruchomienia programu żaden plik danych nie zostanie zmieniony.")
                                  .arg(QFileInfo(plik).fileName()));
}

void PrzygotujFolderDanych() {
    const platform::PreparedFolder folder = platform::prepareDataFolder();
    const QString nowy = QDir::toNativeSeparators(QDir::cleanPath(folder.folder));
    const QString wczesniejszy = folder.earlierFolder;
    const auto pokaz = [](const QString& tekst, const QStringList& foldery) {
        platform::showMessage({tekst, QString(), platform::Buttons::Ok, platform::Icon::None, foldery});
    };
    if (folder.earlier == platform::EarlierFolder::Moved)
        pokaz(QStringLiteral("Dane programu Tarvena zostały przeniesione w całości z folderu:\n%1\ndo folderu:\n%2\n"
                             "Program trzyma je odtąd w tym folderze.")
                  .arg(wczesniejszy, nowy),
              {wczesniejszy, nowy});
    else if (folder.earlier == platform::EarlierFolder::BothThere)
        pokaz(QStringLiteral("Program Tarvena używa folderu danych:\n%1\nW folderze:\n%2\nleżą dane wcześniejszej "
                             "wersji programu. Nie przeniesiono ich, bo oba foldery istnieją: przenieś z niego "
                             "potrzebne pliki, a potem go usuń.")
                  .arg(nowy, wczesniejszy),
              {nowy, wczesniejszy});
    if (!folder.made) pokazZFolderem(QStringLiteral("Nie można utworzyć folderu danych:\n%1").arg(nowy), nowy);
}

void UzupelnijFolderDanych() {
    // An unfinished write holds every data file as it is until a later start.
    if (platform::writesBlocked()) return;
    QString plik;
    if (!platform::seedDataFolder(&plik)) {
        const QString folder = folderDanych();
        pokazZFolderem(QStringLiteral("Nie można przygotować pliku %1 w folderze danych:\n%2")
                           .arg(QFileInfo(plik).fileName(), folder),
                       folder);
    }
}

void UtworzOkna() {
    Form1 = new TForm1;
    // The others are made at their first use, as children of the main window:
    // most runs open few of them, and the window shows sooner without them.
    Form2.setMake([] { return new TForm2(Form1); });
    Form3.setMake([] { return new TForm3(Form1); });
    Form4.setMake([] { return new TForm4(Form1); });
    Form5.setMake([] { return new TForm5(Form1); });
    Form6.setMake([] { return new TForm6(Form1); });
    QuickReport7.setMake([] { return new TQuickReport7(Form1); });
    Form8.setMake([] { return new TForm8(Form1); });
    Form9.setMake([] { return new TForm9(Form1); });
    Form10.setMake([] { return new TForm10(Form1); });
    Form11.setMake([] { return new TForm11(Form1); });
}

void ZniszczOkna() {
    delete Form1;  // owns the others
    Form1 = nullptr;
    Form2.reset();
    Form3.reset();
    Form4.reset();
    Form5.reset();
    Form6.reset();
    QuickReport7.reset();
    Form8.reset();
    Form9.reset();
    Form10.reset();
    Form11.reset();
}

int UruchomProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    int wynik = 1;
    try {
        UstawJezykIWyglad(app);
        PrzygotujFolderDanych();
        // Two copies on one folder would each write their own register over the other's.
        if (!ZablokujFolderDanych()) return 1;
        DokonczZamianePlikow();
        UzupelnijFolderDanych();
        // A bench on the lab server connects to it while its windows are
        // made; one that cannot reach it, or whose operator gives up the
        // log-in, ends here: its data are not in this folder.
        std::unique_ptr<magazyn::Otwieranie> serwer;
        if (!magazyn::zacznijWybierac(serwer)) {
            ZwolnijFolderDanych();
            return 1;
        }
        UtworzOkna();
        if (!magazyn::dokonczWybor(std::move(serwer))) {
            ZniszczOkna();
            ZwolnijFolderDanych();
            return 1;
        }
        Form1->uzyjMagazynu();
        Form1->show();
        Form1->activateWindow();
        wynik = app.exec();
        ZniszczOkna();
        magazyn::ustaw(nullptr);
        ZwolnijFolderDanych();
    } catch (const platform::Exception& e) {
        platform::ShowException(e.message());
    } catch (const std::exception& e) {
        platform::ShowException(QString::fromLocal8Bit(e.what()));
    }
    return wynik;
}
