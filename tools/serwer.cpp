// Sets up the lab server and moves a data folder to and from it:
//   tarvena-serwer init            the schema and the roles, in an empty database
//   tarvena-serwer import FOLDER   the folder's data into the empty database
//   tarvena-serwer export FOLDER   the server's data into the folder
// The connection is taken as every PostgreSQL client takes it: PGSERVICE,
// PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD or ~/.pgpass (PGPASSFILE),
// PGSSLMODE, PGSSLROOTCERT...; a password the server asks for and none of
// them gives is asked for at the terminal.

#include "store/server/Connection.h"
#include "store/server/Przeniesienie.h"
#include "store/server/Schema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// libpq's own password file of the user.
#ifdef _WIN32
#define PLIK_HASEL "%APPDATA%\\postgresql\\pgpass.conf"
#else
#define PLIK_HASEL "~/.pgpass"
#endif

// In the system's code page, as everything the tool says (a console on
// Windows shows no UTF-8).
void uzycie(std::FILE* dokad) {
    std::fputs(QString::fromUtf8(
                   "Użycie: tarvena-serwer init | import FOLDER | export FOLDER\n"
                   "Przygotowuje bazę programu Tarvena na serwerze PostgreSQL i przenosi dane folderu danych.\n"
                   "  init           tworzy w pustej bazie schemat programu i role tarvena_operator\n"
                   "                 i tarvena_kierownik (albo uaktualnia starszy schemat)\n"
                   "  import FOLDER  przenosi na serwer dane folderu (czujniki.tvr, sprawdze.tvr,\n"
                   "                 swiadect.tvr, niepewn.tvr, danesw.tvr, zmienne.tvr); tylko do pustej bazy\n"
                   "  export FOLDER  zapisuje dane serwera w folderze, w plikach programu\n"
                   "  -h, --help     ten opis\n"
                   "Połączenie jak w każdym programie PostgreSQL: zmienne PGSERVICE, PGHOST, PGPORT, PGDATABASE,\n"
                   "PGUSER, PGPASSWORD lub plik " PLIK_HASEL " (PGPASSFILE), PGSSLMODE, PGSSLROOTCERT.\n")
                   .toLocal8Bit()
                   .constData(),
               dokad);
}

void powiedz(std::FILE* dokad, const QString& tekst) {
    std::fputs(tekst.toLocal8Bit().constData(), dokad);
    std::fputc('\n', dokad);
}

// The password typed at the terminal without echo; empty when there is no
// terminal to ask at.
QString zapytajOHaslo() {
#ifndef _WIN32
    if (!isatty(STDIN_FILENO)) return QString();
    std::fputs(QStringLiteral("Hasło: ").toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios stary{};
    tcgetattr(STDIN_FILENO, &stary);
    termios bezEcha = stary;
    bezEcha.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &bezEcha);
    char bufor[512] = {};
    const bool wczytano = std::fgets(bufor, sizeof bufor, stdin) != nullptr;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &stary);
    std::fputc('\n', stderr);
    if (!wczytano) return QString();
    QString haslo = QString::fromLocal8Bit(bufor);
    while (haslo.endsWith(QLatin1Char('\n')) || haslo.endsWith(QLatin1Char('\r'))) haslo.chop(1);
    std::memset(bufor, 0, sizeof bufor);
    return haslo;
#else
    // The console's own line editing, without echo; wide characters, so that
    // a password with Polish letters is read whatever the console's code page.
    const HANDLE wejscie = GetStdHandle(STD_INPUT_HANDLE);
    DWORD tryb = 0;
    if (wejscie == INVALID_HANDLE_VALUE || !GetConsoleMode(wejscie, &tryb)) return QString();
    std::fputs(QStringLiteral("Hasło: ").toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    SetConsoleMode(wejscie, (tryb & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    wchar_t bufor[512] = {};
    DWORD przeczytane = 0;
    const bool wczytano = ReadConsoleW(wejscie, bufor, 511, &przeczytane, nullptr);
    SetConsoleMode(wejscie, tryb);
    std::fputc('\n', stderr);
    QString haslo = wczytano ? QString::fromWCharArray(bufor, static_cast<int>(przeczytane)) : QString();
    SecureZeroMemory(bufor, sizeof bufor);
    while (haslo.endsWith(QLatin1Char('\n')) || haslo.endsWith(QLatin1Char('\r'))) haslo.chop(1);
    return haslo;
#endif
}

bool polacz(QSqlDatabase& db, QString& blad) {
    serwer::UstawieniaPolaczenia u;
    u.nazwaProgramu = QStringLiteral("tarvena-serwer");
    if (serwer::polacz(u, QStringLiteral("tarvena-serwer"), db, blad)) return true;
    // As psql: a server that wants a password nobody gave is given one typed.
    // libpq says it in the user's language, after its own untranslated name.
    if (!blad.contains(QLatin1String("fe_sendauth"))) return false;
    u.haslo = zapytajOHaslo();
    if (u.haslo.isEmpty()) return false;
    return serwer::polacz(u, QStringLiteral("tarvena-serwer"), db, blad);
}

}  // namespace

// Qt's own warnings (a statement freed after a failure) are no news to the
// user: every failure is said in the tool's words.
void tylkoBledy(QtMsgType typ, const QMessageLogContext&, const QString& tekst) {
    if (typ == QtCriticalMsg || typ == QtFatalMsg) powiedz(stderr, tekst);
}

int main(int argc, char** argv) {
    qInstallMessageHandler(tylkoBledy);
#ifdef _WIN32
    // What the tool says is in the system's code page (Windows-1250 on a
    // Polish system), not the console's older one; the console gets its own
    // back at the end.
    struct StronaKodowaKonsoli {
        UINT stara = GetConsoleOutputCP();
        StronaKodowaKonsoli() { SetConsoleOutputCP(GetACP()); }
        ~StronaKodowaKonsoli() {
            std::fflush(stdout);
            std::fflush(stderr);
            SetConsoleOutputCP(stara);
        }
    } stronaKodowa;
#endif
    QCoreApplication app(argc, argv);
    const QStringList argumenty = app.arguments().mid(1);
    if (argumenty.size() == 1 && (argumenty[0] == QLatin1String("-h") || argumenty[0] == QLatin1String("--help"))) {
        uzycie(stdout);
        return 0;
    }
    const QString polecenie = argumenty.value(0);
    const bool zFolderem = polecenie == QLatin1String("import") || polecenie == QLatin1String("export");
    if (!((polecenie == QLatin1String("init") && argumenty.size() == 1) || (zFolderem && argumenty.size() == 2))) {
        uzycie(stderr);
        return 2;
    }

    int wynik = 1;
    {
        QSqlDatabase db;
        QString blad;
        if (!polacz(db, blad)) {
            powiedz(stderr, blad);
            return 1;
        }
        const QString gdzie = serwer::opisPolaczenia(db);
        if (polecenie == QLatin1String("init")) {
            serwer::WynikInit w;
            if (serwer::przygotujSchemat(db, w, blad)) {
                QString opis =
                    w.wersjaPrzed == 0 ? QStringLiteral("Utworzono schemat programu Tarvena w wersji %1 w bazie %2.")
                                             .arg(w.wersjaPo)
                                             .arg(gdzie)
                    : w.wersjaPrzed < w.wersjaPo
                        ? QStringLiteral("Uaktualniono schemat bazy %1 z wersji %2 do %3.")
                              .arg(gdzie)
                              .arg(w.wersjaPrzed)
                              .arg(w.wersjaPo)
                        : QStringLiteral("Schemat bazy %1 jest już w wersji %2; uprawnienia ról nadano na nowo.")
                              .arg(gdzie)
                              .arg(w.wersjaPo);
                if (!w.utworzoneRole.isEmpty())
                    opis += QStringLiteral(" Utworzono role: %1.").arg(w.utworzoneRole.join(QLatin1String(", ")));
                powiedz(stdout, opis);
                wynik = 0;
            }
        } else {
            const QString folder = argumenty[1];
            serwer::WynikPrzeniesienia w;
            if (polecenie == QLatin1String("import") ? serwer::importujFolder(db, folder, w, blad)
                                                     : serwer::eksportujFolder(db, folder, w, blad)) {
                powiedz(stdout, polecenie == QLatin1String("import") ? serwer::opisImportu(w)
                                                                     : serwer::opisEksportu(w, folder));
                wynik = 0;
            }
        }
        if (wynik != 0) powiedz(stderr, blad);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tarvena-serwer"));
    return wynik;
}
