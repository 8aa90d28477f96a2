// "Drukuj" through a real print system: a CUPS scheduler of the test's own
// (its configuration, spool and output in a temporary folder) with a
// PostScript printer whose printable area starts 6.35 mm in from the sides
// and 12.7 mm from the top, as an office printer's does, picked in the print
// dialog. The printed page must carry every item where the saved PDF does.
#include "platform/Grids.h"
#include "platform/PrintPreview.h"
#include "platform/Report.h"
#include "reports/NaglowekRaportu.h"
#include "reports/Unit7.h"
#include "support/AppFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

QString program(const char* name) {
    QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QString::fromLatin1(name),
                                               {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

// Runs a program to its end; its standard output, or nullopt when it failed.
std::optional<QByteArray> uruchom(const QString& exe, const QStringList& args, int ms = 60000) {
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(ms) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << exe.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

void zapisz(const QString& sciezka, const QByteArray& tresc) {
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tresc);
}

// A scheduler of the test's own, so the machine's printers are neither used
// nor disturbed; its one queue writes each job into a file.
class Drukarnia {
public:
    static constexpr const char* kKolejka = "Tarvena_PS";

    // Empty when it runs; otherwise why the test cannot print.
    QString uruchom() {
        const QString cupsd = program("cupsd"), lpadmin = program("lpadmin");
        if (cupsd.isEmpty() || lpadmin.isEmpty() || program("lpstat").isEmpty())
            return QStringLiteral("cupsd, lpadmin or lpstat is not installed (packages cups, cups-client)");
        if (program("gs").isEmpty() || program("pdftotext").isEmpty() || program("pdftoppm").isEmpty())
            return QStringLiteral("gs or poppler-utils is not installed");
        if (!QFileInfo::exists(QStringLiteral("/usr/share/cups/drv/sample.drv")) ||
            !QFileInfo::exists(QStringLiteral("/usr/lib/cups/filter/pdftops")))
            return QStringLiteral(
                "the sample PostScript driver or the PDF filters are not installed "
                "(packages cups-common, cups-filters)");
        if (!dir_.isValid()) return QStringLiteral("no temporary folder");
        const QString t = dir_.path();
        // The filters run as the scheduler's own user; they read and write here.
        QFile::setPermissions(t, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* d : {"etc", "spool", "tmp", "cache", "state", "log", "out"}) QDir(t).mkpath(QLatin1String(d));
        for (const char* d : {"tmp", "out"})
            QFile::setPermissions(t + QLatin1Char('/') + QLatin1String(d), QFileDevice::Permissions(0x7777));
        const QByteArray grupa = ::uruchom(QStringLiteral("id"), {QStringLiteral("-gn")}).value_or("root").trimmed();
        zapisz(t + QStringLiteral("/etc/cups-files.conf"),
               QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                              "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                              "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                              "FileDevice Yes\nSystemGroup %2\n")
                   .arg(t, QString::fromUtf8(grupa))
                   .toUtf8());
        socket_ = t + QStringLiteral("/cups.sock");
        zapisz(t + QStringLiteral("/etc/cupsd.conf"),
               QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n")
                   .arg(socket_)
                   .toUtf8());
        // Before anything in this process asks the print system: the client
        // library reads it once.
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), t + QStringLiteral("/etc/cupsd.conf"),
                             QStringLiteral("-s"), t + QStringLiteral("/etc/cups-files.conf")});
        if (!cupsd_.waitForStarted()) return QStringLiteral("cupsd does not start");
        for (QDeadlineTimer d(20000); !QFileInfo::exists(socket_); QThread::msleep(50))
            if (d.hasExpired() || cupsd_.state() != QProcess::Running)
                return QStringLiteral("cupsd does not listen: ") +
                       QString::fromLocal8Bit(cupsd_.readAllStandardError());
        wyjscie_ = t + QStringLiteral("/out/wydruk.ps");
        if (!::uruchom(lpadmin, {QStringLiteral("-p"), QLatin1String(kKolejka), QStringLiteral("-E"),
                                 QStringLiteral("-v"), QStringLiteral("file://") + wyjscie_, QStringLiteral("-m"),
                                 QStringLiteral("drv:///sample.drv/generic.ppd"), QStringLiteral("-o"),
                                 QStringLiteral("PageSize=A4")}) ||
            !szerszyMargines(lpadmin) ||
            // The default printer is another one: the operator picks this one in the print dialog.
            !::uruchom(lpadmin, {QStringLiteral("-p"), QStringLiteral("Inna"), QStringLiteral("-E"),
                                 QStringLiteral("-v"), QStringLiteral("file:///dev/null"), QStringLiteral("-m"),
                                 QStringLiteral("drv:///sample.drv/generic.ppd")}) ||
            !::uruchom(lpadmin, {QStringLiteral("-d"), QStringLiteral("Inna")}))
            return QStringLiteral("the queue cannot be added");
        return {};
    }

    // The printable area of A4 and of US Letter made 18 pt in from the sides
    // and 36 pt from the top and the bottom (6.35 and 12.7 mm), as an office
    // printer's: wider at the top than the page's 10 mm margin.
    bool szerszyMargines(const QString& lpadmin) {
        const QString sciezka =
            dir_.path() + QStringLiteral("/etc/ppd/") + QLatin1String(kKolejka) + QStringLiteral(".ppd");
        QFile f(sciezka);
        if (!f.open(QIODevice::ReadOnly)) return false;
        QByteArray ppd = f.readAll();
        f.close();
        QString tekst = QString::fromLatin1(ppd);
        for (const auto& [papier, obszar] :
             {std::pair{"A4/A4", "18 36 577 806"}, {"Letter/US Letter", "18 36 594 756"}}) {
            const QRegularExpression wzor(QStringLiteral("\\*ImageableArea %1: \"[^\"]*\"")
                                              .arg(QRegularExpression::escape(QLatin1String(papier))));
            if (!tekst.contains(wzor)) return false;
            tekst.replace(
                wzor, QStringLiteral("*ImageableArea %1: \"%2\"").arg(QLatin1String(papier), QLatin1String(obszar)));
        }
        const QString nowy = dir_.path() + QStringLiteral("/drukarka.ppd");
        zapisz(nowy, tekst.toLatin1());
        return bool(::uruchom(lpadmin, {QStringLiteral("-p"), QLatin1String(kKolejka), QStringLiteral("-P"), nowy}));
    }

    ~Drukarnia() {
        if (cupsd_.state() == QProcess::Running) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }

    // The PostScript of the one job printed since the last call, once the
    // queue is idle; empty when none came within a minute.
    QString wydruk(const QString& kopia) {
        for (QDeadlineTimer d(60000); !d.hasExpired(); QThread::msleep(200)) {
            QProcess p;
            p.start(program("lpstat"), {QStringLiteral("-o"), QLatin1String(kKolejka)});
            p.waitForFinished(10000);
            if (p.exitCode() == 0 && p.readAllStandardOutput().trimmed().isEmpty() && QFileInfo(wyjscie_).size() > 0) {
                QFile::remove(kopia);
                if (!QFile::rename(wyjscie_, kopia)) return {};
                return kopia;
            }
        }
        QFile log(dir_.path() + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        ADD_FAILURE() << "no printout; the scheduler's log: " << log.readAll().toStdString();
        return {};
    }

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_, wyjscie_;
};

// A word of a page, in millimetres from the paper's top left corner.
struct Slowo {
    QString text;
    double left, top, right, bottom;
};

// The words of the first page: the certificate's further pages hold its
// chart, whose rotated axis title a print system may set apart.
std::vector<Slowo> slowa(const QString& pdf) {
    std::vector<Slowo> out;
    const auto html =
        ::uruchom(program("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!html) return out;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    for (auto it = word.globalMatch(QString::fromUtf8(*html)); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                       m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return out;
}

// The page as a 100 dpi grey image.
QImage obraz(const QString& pdf, const QString& przedrostek) {
    if (!::uruchom(program("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, przedrostek}))
        return {};
    return QImage(przedrostek + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Where ink starts and ends on the page, in millimetres from the paper's
// top left corner: left, top, right, bottom.
QRectF tusz(const QImage& strona) {
    int l = strona.width(), t = strona.height(), r = -1, b = -1;
    for (int y = 0; y < strona.height(); ++y) {
        const uchar* wiersz = strona.constScanLine(y);
        for (int x = 0; x < strona.width(); ++x)
            if (wiersz[x] < 128) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    }
    const double mm = 25.4 / 100;
    return QRectF(QPointF(l * mm, t * mm), QPointF((r + 1) * mm, (b + 1) * mm));
}

// How much ink each row (or each column) of the page holds.
std::vector<double> profil(const QImage& strona, bool wiersze) {
    std::vector<double> out(wiersze ? strona.height() : strona.width());
    for (int y = 0; y < strona.height(); ++y) {
        const uchar* wiersz = strona.constScanLine(y);
        for (int x = 0; x < strona.width(); ++x)
            if (wiersz[x] < 128) ++out[wiersze ? y : x];
    }
    return out;
}

// The shift (mm) of the printed profile against the saved one at which the
// two agree best, searched within 10 mm either way.
double przesuniecie(const std::vector<double>& zapisany, const std::vector<double>& wydrukowany) {
    const int n = int(zapisany.size()), zakres = 40;
    int najlepsze = 0;
    double najmniej = -1;
    for (int d = -zakres; d <= zakres; ++d) {
        double roznica = 0;
        for (int i = 0; i < n; ++i) {
            const int j = i + d;
            roznica += std::abs(zapisany[i] - (j >= 0 && j < int(wydrukowany.size()) ? wydrukowany[j] : 0));
        }
        if (najmniej < 0 || roznica < najmniej) {
            najmniej = roznica;
            najlepsze = d;
        }
    }
    return najlepsze * 25.4 / 100;
}

const char kWymagania[] = "31;32;33;34;35;36;37;38;0,4;1,5;0,61;0,71";

class Printing : public AppFixture {
protected:
    static void SetUpTestSuite() {
        drukarnia_ = new Drukarnia;
        powod_ = drukarnia_->uruchom();
    }
    static void TearDownTestSuite() {
        delete drukarnia_;
        drukarnia_ = nullptr;
    }
    void SetUp() override {
        if (!powod_.isEmpty()) GTEST_SKIP() << powod_.toStdString();
        AppFixture::SetUp();
        oknaUtworzone_ = true;
        dane.write("czujniki.tvr",
                   "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
                   "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;"
                   "Czekboksy;\r\n0;G-0;Fabryka 0;mm;2;0,01;1;0,1;0,5;" +
                       QByteArray(kWymagania) + ";11111111111;");
        dane.write("sprawdze.tvr",
                   "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;"
                   "Parametry...;Wyniki...;\r\n0;R/0/2026;01.02.2026;Ewa Nowak;10;0;1;2;1;0;1;2;3;1;0;1,2;0,5;0,4;"
                   "3,8;3;7;-3;15;0;10;5;");
        dane.write("zmienne.tvr", reports::zaszyfrujNaglowek(q("Laboratorium Pomiarowe Ząbki")) + "\r\n");
        pokaz();
        Form1->ListView1->selectRow(0);
        Form1->ListView2->selectRow(0);
        okna.messages.clear();
    }

    // In the real preview of "Drukuj raport": the form `wariant` (0 the
    // control report, 1 the certificate) saved as a PDF and printed on the
    // test's queue on `papier`, which the operator chooses in the printer's
    // properties: in the print dialog, or, `wUstawieniach`, first in
    // "Ustawienia drukarki", the print dialog then printing as it offers.
    // The PDF and the printout, as PDF files.
    std::pair<QString, QString> zapiszIWydrukuj(int wariant, QPageSize::PageSizeId papier = QPageSize::A4,
                                                bool wUstawieniach = false) {
        const QString pdf = katalog.filePath(QStringLiteral("zapisany%1.pdf").arg(wariant));
        QString wydrukPdf;
        okna.whilePreviewOpen = [&](const platform::PrintDocument& d) {
            okna.saveAsNext(pdf);
            if (wUstawieniach) {
                okna.onNextModal([&](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), QStringLiteral("UstawieniaDrukarki"));
                    wybierzDrukarkeIPapier(dialog, papier);
                    dialog.accept();
                    return platform::mrNone;
                });
                okna.onNextModal([](QDialog& dialog) {
                    // The printer chosen is the one the print dialog offers.
                    auto* drukarki = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
                    EXPECT_TRUE(drukarki && drukarki->currentText() == QLatin1String(Drukarnia::kKolejka));
                    dialog.accept();
                    return platform::mrNone;
                });
            } else {
                okna.onNextModal([&](QDialog& dialog) {
                    wybierzDrukarkeIPapier(dialog, papier);
                    dialog.accept();
                    return platform::mrNone;
                });
            }
            QTimer::singleShot(0, [&] {
                QWidget* okno = visibleWindowTitled(d.title);
                ASSERT_TRUE(okno);
                if (wariant > 0) {
                    auto* wybor = okno->findChild<QComboBox*>(QStringLiteral("Wariant"));
                    ASSERT_TRUE(wybor);
                    wybor->setCurrentIndex(wariant);
                    emit wybor->activated(wariant);
                }
                for (const char* polecenie : {"Ustawienia drukarki", "Zapisz PDF", "Drukuj"})
                    for (QAction* a : okno->findChildren<QAction*>())
                        if (a->text() == q(polecenie) && (wUstawieniach || a->text() != q("Ustawienia drukarki")))
                            a->trigger();
                okno->close();
            });
            platform::showRealPrintPreview(d);
        };
        Form1->Button5->click();
        EXPECT_EQ(okna.pendingModals(), 0) << "the print dialog was not shown";
        const QString ps = drukarnia_->wydruk(katalog.filePath(QStringLiteral("wydruk%1.ps").arg(wariant)));
        if (ps.isEmpty()) return {pdf, {}};
        tytulZadania_ = tytulZadania(ps);
        wydrukPdf = katalog.filePath(QStringLiteral("wydruk%1.pdf").arg(wariant));
        if (!::uruchom(program("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                       QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pdfwrite"),
                                       QStringLiteral("-sOutputFile=") + wydrukPdf, ps}))
            return {pdf, {}};
        return {pdf, wydrukPdf};
    }

    // In Qt's print dialog: the test's queue, and in its properties (a dialog
    // Qt runs itself, answered as it opens) the paper `papier`.
    static void wybierzDrukarkeIPapier(QDialog& dialog, QPageSize::PageSizeId papier) {
        auto* drukarki = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* wlasciwosci = dialog.findChild<QAbstractButton*>(QStringLiteral("properties"));
        ASSERT_TRUE(drukarki && wlasciwosci);
        const int i = drukarki->findText(QLatin1String(Drukarnia::kKolejka));
        ASSERT_GE(i, 0) << drukarki->count();
        drukarki->setCurrentIndex(i);
        bool wybrany = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* okno = qobject_cast<QDialog*>(w);
                auto* rozmiary = w->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                if (!okno || !okno->isVisible() || !rozmiary) continue;
                for (int k = 0; k < rozmiary->count(); ++k)
                    if (rozmiary->itemData(k).value<QPageSize>().id() == papier) {
                        rozmiary->setCurrentIndex(k);
                        wybrany = true;
                    }
                okno->accept();
            }
        });
        wlasciwosci->click();
        EXPECT_TRUE(wybrany) << "no such paper in the printer's properties";
    }

    // The job's name as the print system put it on the printout.
    static QString tytulZadania(const QString& ps) {
        QFile f(ps);
        if (!f.open(QIODevice::ReadOnly)) return {};
        for (QByteArray line = f.readLine(); !line.isEmpty() && !line.startsWith("%%EndComments");
             line = f.readLine()) {
            if (!line.startsWith("%%Title: (")) continue;
            // A PostScript string: \ddd octal bytes, \( \) \\ escaped.
            const QByteArray tekst = line.mid(10, line.lastIndexOf(')') - 10);
            QByteArray bajty;
            for (int k = 0; k < tekst.size(); ++k) {
                if (tekst[k] != '\\' || k + 1 >= tekst.size()) {
                    bajty += tekst[k];
                } else if (tekst[k + 1] >= '0' && tekst[k + 1] <= '7') {
                    bajty += char(tekst.mid(k + 1, 3).toInt(nullptr, 8));
                    k += 3;
                } else {
                    bajty += tekst[++k];
                }
            }
            return QString::fromUtf8(bajty);
        }
        return {};
    }

    // Every item of the saved page at the same place on the printed one.
    void porownaj(int wariant) {
        const auto [pdf, wydruk] = zapiszIWydrukuj(wariant);
        ASSERT_FALSE(wydruk.isEmpty());
        // The job is named after the form printed.
        EXPECT_EQ(tytulZadania_.toStdString(),
                  wariant == 0 ? "Raport kontroli czujnika zegarowego" : "Świadectwo wzorcowania");
        const std::vector<Slowo> zapisane = slowa(pdf), wydrukowane = slowa(wydruk);
        ASSERT_GT(zapisane.size(), 30u);
        // A print system may set the text in fonts whose text cannot be read
        // back; where it can, the same words, each within half a millimetre.
        const bool czytelny = wydrukowane.size() == zapisane.size() &&
                              std::equal(zapisane.begin(), zapisane.end(), wydrukowane.begin(),
                                         [](const Slowo& a, const Slowo& b) { return a.text == b.text; });
        if (czytelny)
            for (size_t i = 0; i < zapisane.size(); ++i) {
                SCOPED_TRACE(zapisane[i].text.toStdString());
                EXPECT_NEAR(wydrukowane[i].left, zapisane[i].left, 0.5);
                EXPECT_NEAR(wydrukowane[i].top, zapisane[i].top, 0.5);
            }
        // The ink, text or not: the frame and lines start and end where the
        // saved page has them, the frame whole.
        const QImage a = obraz(pdf, katalog.filePath(QStringLiteral("zapisany%1").arg(wariant)));
        const QImage b = obraz(wydruk, katalog.filePath(QStringLiteral("wydruk%1").arg(wariant)));
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size()) << "the printout is not on A4";
        // TARVENA_WYDRUKI=folder keeps both pages as images, to look at them.
        if (const QByteArray zostaw = qgetenv("TARVENA_WYDRUKI"); !zostaw.isEmpty()) {
            a.save(QString::fromLocal8Bit(zostaw) + QStringLiteral("/zapisany%1.png").arg(wariant));
            b.save(QString::fromLocal8Bit(zostaw) + QStringLiteral("/wydruk%1.png").arg(wariant));
        }
        const QRectF ta = tusz(a), tb = tusz(b);
        EXPECT_NEAR(tb.left(), ta.left(), 0.5);
        EXPECT_NEAR(tb.top(), ta.top(), 0.5);
        EXPECT_NEAR(tb.right(), ta.right(), 0.5);
        EXPECT_NEAR(tb.bottom(), ta.bottom(), 0.5);
        EXPECT_NEAR(ta.left(), 10, 0.5);
        EXPECT_NEAR(ta.top(), 10, 0.5);
        // And everything between: the rows and the columns of ink line up
        // best where nothing is moved.
        EXPECT_NEAR(przesuniecie(profil(a, true), profil(b, true)), 0, 0.5);
        EXPECT_NEAR(przesuniecie(profil(a, false), profil(b, false)), 0, 0.5);
    }

    void TearDown() override {
        // A skipped test made no windows to close.
        if (oknaUtworzone_) AppFixture::TearDown();
    }

    QTemporaryDir katalog;
    QString tytulZadania_;
    bool oknaUtworzone_ = false;
    static Drukarnia* drukarnia_;
    static QString powod_;
};

Drukarnia* Printing::drukarnia_ = nullptr;
QString Printing::powod_;

TEST_F(Printing, ControlReportOnPaperAsInThePdf) { porownaj(0); }

TEST_F(Printing, CertificateOnPaperAsInThePdf) { porownaj(1); }

// US Letter (215.9 x 279.4 mm, 17.6 mm shorter than A4) chosen for the
// printer: the whole A4 page comes out, made smaller in proportion to fit
// what the printer prints (on Letter the queue prints from 6.35 mm in at the
// sides and 12.7 mm at the top and the bottom), and centred; the foot of the
// page (the certificate's footer) with it. Chosen in the print dialog, or in
// "Ustawienia drukarki" before it.
TEST_F(Printing, OnLetterPaperTheWholePageIsPrintedSmallerAndCentred) {
    const struct {
        int wariant;
        bool wUstawieniach;
    } przypadki[] = {{1, true}, {0, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "form " << p.wariant << (p.wUstawieniach ? ", in the set-up" : ""));
        const auto [pdf, wydruk] = zapiszIWydrukuj(p.wariant, QPageSize::Letter, p.wUstawieniach);
        ASSERT_FALSE(wydruk.isEmpty());
        const QImage a = obraz(pdf, katalog.filePath(QStringLiteral("zapisany%1").arg(p.wariant)));
        const QImage b = obraz(wydruk, katalog.filePath(QStringLiteral("wydruk%1").arg(p.wariant)));
        ASSERT_FALSE(a.isNull() || b.isNull());
        ASSERT_NEAR(b.width(), 850, 1) << "the printout is not on Letter";
        ASSERT_NEAR(b.height(), 1100, 1) << "the printout is not on Letter";
        if (const QByteArray zostaw = qgetenv("TARVENA_WYDRUKI"); !zostaw.isEmpty())
            b.save(QString::fromLocal8Bit(zostaw) + QStringLiteral("/letter%1.png").arg(p.wariant));
        const double szerokosc = 215.9, wysokosc = 279.4, bok = 6.35, gora = 12.7;
        const QRectF ta = tusz(a), tb = tusz(b);
        EXPECT_GE(tb.left(), bok);
        EXPECT_GE(tb.top(), gora);
        EXPECT_LE(tb.right(), szerokosc - bok);
        EXPECT_LE(tb.bottom(), wysokosc - gora);
        EXPECT_NEAR(tb.width() / tb.height(), ta.width() / ta.height(), 0.01);
        EXPECT_NEAR(tb.left(), szerokosc - tb.right(), 1.0);
        // No smaller than it must be: it fills the printable height.
        EXPECT_GT(tb.height(), 0.97 * (wysokosc - 2 * gora));
        if (p.wariant != 1) continue;
        // The certificate's words, its footer among them, within what the
        // printer prints. The print system sets the text in fonts whose
        // letters cannot be read back, but in the same order: each printed
        // word is taken as the saved one in its place.
        const std::vector<Slowo> zapisane = slowa(pdf), wydrukowane = slowa(wydruk);
        ASSERT_GT(zapisane.size(), 30u);
        ASSERT_EQ(wydrukowane.size(), zapisane.size());
        const auto stopka =
            std::find_if(zapisane.begin(), zapisane.end(), [](const Slowo& s) { return s.text == q("całości."); });
        ASSERT_NE(stopka, zapisane.end());
        EXPECT_GT(stopka->top, 280) << "not the footer at the foot of the A4 page";
        for (size_t i = 0; i < zapisane.size(); ++i) {
            SCOPED_TRACE(zapisane[i].text.toStdString());
            const Slowo& s = wydrukowane[i];
            EXPECT_GE(s.left, bok);
            EXPECT_GE(s.top, gora);
            EXPECT_LE(s.right, szerokosc - bok);
            EXPECT_LE(s.bottom, wysokosc - gora);
        }
    }
}

}  // namespace
