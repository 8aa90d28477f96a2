#include "reports/EksportCsv.h"

#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/Shell.h"
#include "platform/TextFiles.h"
#include "reports/NazwaPliku.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace reports {

QChar separatorZLinii(const QByteArray& pierwszaLinia) {
    QByteArray linia = pierwszaLinia;
    // Notepad may save the file as UTF-8 with a byte order mark; the mark is not the separator.
    if (linia.startsWith("\xEF\xBB\xBF")) linia.remove(0, 3);
    if (linia.isEmpty()) return QChar(kDomyslnySeparator);
    return platform::fromCp1250(linia.left(1)).at(0);
}

QChar wczytajSeparator() {
    platform::LineReader plik;
    if (!plik.open(platform::dataPath(QString::fromLatin1(kPlikUstawienCsv)))) return QChar(kDomyslnySeparator);
    QByteArray linia;
    if (!plik.readLine(linia) || plik.failed()) return QChar(kDomyslnySeparator);
    return separatorZLinii(linia);
}

QString proponowanaNazwaPliku(const QString& nrDokumentu) { return nazwaPliku(nrDokumentu, QStringLiteral(".csv")); }

QStringList linieBloku(const QString& nrDokumentu, const QString& krok, const TOdchylki& odchylki, QChar separator) {
    const QString s(separator);
    QStringList linie{QStringLiteral("Nr dokumentu sprawdzenia: ") + nrDokumentu,
                      QStringLiteral("Wartosc sprawdzana") + s + QStringLiteral("Pomiar w gore") + s +
                          QStringLiteral("Pomiar w dol")};
    const size_t n = odchylki.size();
    const size_t polowa = n / 2;
    // A series without points exports its two title lines even when the step is no number.
    if (polowa == 0) return linie;
    const double wartoscKroku = platform::StrToFloat(krok);
    for (size_t i = 0; i < polowa; ++i) {
        // The spreadsheet reads the numbers with a point, whatever the machine's locale.
        linie << platform::FormatC("%.4f", wartoscKroku * double(i)) + s + platform::FormatGeneral(odchylki[i]) + s +
                     platform::FormatGeneral(odchylki[n - 1 - i]);
    }
    return linie;
}

QByteArray bajtyBloku(const QStringList& linie) {
    QByteArray bajty;
    for (const QString& linia : linie) bajty += platform::toCp1250(linia) + platform::kLineEnd;
    return bajty;
}

platform::Written dopiszBlok(const QString& sciezka, const QByteArray& blok) {
    // A crash in the middle leaves the file for the next start to take back
    // (a file the export made is removed): never a torn block, never a scratch file.
    return platform::appendWhole(sciezka, blok, true);
}

}  // namespace reports

void TForm1::Button11Click() {
    const int sprawdzenie = ListView2->selectedRow();
    if (sprawdzenie < 0) {
        platform::showMessage({QStringLiteral("Nie wybrano sprawdzenia."), QStringLiteral("Informacja"),
                               platform::Buttons::Ok, platform::Icon::Information});
        return;
    }
    const QString nrDokumentu = ListView2->caption(sprawdzenie);
    const int czujnik = ListView1->selectedRow();
    // The check list keeps a gauge's checks after the gauge is deselected; the
    // empty step then fails its conversion below, before anything is written.
    const QString krok = czujnik >= 0 ? czujnikWiersza(czujnik).krok : QString();
    const QChar separator = reports::wczytajSeparator();

    SaveDialog1.fileName = reports::proponowanaNazwaPliku(nrDokumentu);
    SaveDialog1.appends = true;
    QString sciezka;
    if (!platform::askSaveFileName(SaveDialog1, sciezka)) return;
    SaveDialog1.fileName = sciezka;

    // Built whole before the file is touched: a step that is no number leaves the file as it was.
    const QByteArray blok = reports::bajtyBloku(reports::linieBloku(nrDokumentu, krok, Odchylki, separator));
    const QString plik = QDir::toNativeSeparators(QFileInfo(sciezka).absoluteFilePath());
    if (!platform::storedTellingUnconfirmed(reports::dopiszBlok(sciezka, blok), plik)) {
        platform::ShowMessage(QStringLiteral("Nie można zapisać pliku %1.").arg(plik));
        return;
    }
    // Which application opens the file is the desktop's business; its failure is not ours to report.
    platform::ShellOpen(QUrl::fromLocalFile(QFileInfo(sciezka).absoluteFilePath()));
}
