/*
 * Runs a private PostgreSQL server for the tests and lets them use it. The server is started in
 * steps: find the server binaries, make a short temporary folder, write a password file and test
 * certificates, run initdb, then start postgres with SSL on a free loopback port, with its unix
 * socket in that same folder. The tests then create numbered databases and run psql or other
 * client programs against it, through an environment that points only at this server. serwerTestow
 * starts one server per test binary on its first call, and a gtest environment stops it after the
 * last test. When the tests run as root, every server command runs as the postgres user through
 * setpriv.
 */
#include "support/PgServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The newest PostgreSQL's server binaries, as Debian installs them.
QString folderBinarnych() {
    // TARVENA_PG_BIN, when set, is used as it stands, without checking that initdb or postgres is
    // there.
    const QByteArray zeSrodowiska = qgetenv("TARVENA_PG_BIN");
    if (!zeSrodowiska.isEmpty()) return QString::fromLocal8Bit(zeSrodowiska);
    QStringList wersje = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The sort is by number, newest first, so "16" comes before "9". A plain string sort would put
    // "9" first. A name that is not a number counts as 0 and goes last.
    std::sort(wersje.begin(), wersje.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& w : wersje) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(w);
        // A version folder that has only the client tools is passed over.
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/postgres")))
            return bin;
    }
    // Empty tells uruchom that no server is installed.
    return QString();
}

// Binding to port 0 makes the kernel pick a free loopback port, which getsockname then reads back.
// The socket is closed before the port is returned, and 0 comes back when binding or reading
// fails.
int wolnyPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t dl = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &dl) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool jakoRoot() { return ::geteuid() == 0; }

// The server's user, when the tests run as root: PostgreSQL refuses to run as root.
passwd* uzytkownikSerwera() { return jakoRoot() ? ::getpwnam("postgres") : nullptr; }

// The folder and everything in it given to the server's user.
void oddaj(const QString& sciezka) {
    // When not running as root, nothing changes owner: the files already belong to the user who
    // runs the server.
    passwd* pw = uzytkownikSerwera();
    if (!pw) return;
    (void)::chown(QFile::encodeName(sciezka).constData(), pw->pw_uid, pw->pw_gid);
    // Hidden entries are included too. Failures of chown are ignored.
    QDirIterator it(sciezka, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) (void)::chown(QFile::encodeName(it.next()).constData(), pw->pw_uid, pw->pw_gid);
}

// Returns the exit code, or -1 when the program does not start or does not end normally. Standard
// output and standard error are merged into `wyjscie`.
int uruchomProgram(const QString& program, const QStringList& argumenty, QString* wyjscie, int ms = 120000,
                   const QProcessEnvironment& srodowisko = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(srodowisko);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argumenty);
    if (!p.waitForStarted(ms)) {
        // When the program does not start, Qt's error text stands in for the program's output.
        if (wyjscie) *wyjscie = p.errorString();
        return -1;
    }
    p.waitForFinished(ms);
    if (wyjscie) *wyjscie = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The command run as the server's user: setpriv changes the user in place,
// so a signal reaches the program itself.
QStringList jakoSerwer(const QStringList& polecenie) {
    // When not running as root, the command is returned unchanged and runs as the test's own user.
    if (!uzytkownikSerwera()) return polecenie;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=postgres"),
                       QStringLiteral("--regid=postgres"), QStringLiteral("--init-groups"), QStringLiteral("--")} +
           polecenie;
}

// A CA and a certificate of the server for localhost and 127.0.0.1 signed
// by it, and another CA.
bool zrobCertyfikaty(const QString& folder, QString& blad) {
    const QDir d(folder);
    // A failing openssl call puts the full command line and its output into `blad`.
    const auto openssl = [&](const QStringList& a) {
        QString wyj;
        if (uruchomProgram(QStringLiteral("openssl"), a, &wyj) == 0) return true;
        blad = QStringLiteral("openssl %1: %2").arg(a.join(QLatin1Char(' ')), wyj);
        return false;
    };
    QFile rozszerzenia(d.filePath(QStringLiteral("san.cnf")));
    // When this write fails, false comes back with `blad` left empty. serwerTestow then reports
    // its general message.
    if (!rozszerzenia.open(QIODevice::WriteOnly) ||
        rozszerzenia.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n") < 0)
        return false;
    rozszerzenia.close();
    // Both CAs are self-signed for two days. Nothing here is signed with inny-ca; it is offered as
    // innyCa().
    for (const char* ca : {"ca", "inny-ca"})
        if (!openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                      QStringLiteral("/CN=Tarvena test %1").arg(QLatin1String(ca)), "-keyout",
                      d.filePath(QLatin1String(ca) + ".key"), "-out", d.filePath(QLatin1String(ca) + ".crt")}))
            return false;
    // Makes the key and request, signs them with ca, then limits server.key to its owner, because
    // PostgreSQL refuses a key file that others can read.
    return openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout",
                    d.filePath("server.key"), "-out", d.filePath("server.csr")}) &&
           openssl({"x509", "-req", "-in", d.filePath("server.csr"), "-CA", d.filePath("ca.crt"), "-CAkey",
                    d.filePath("ca.key"), "-CAcreateserial", "-days", "2", "-extfile", d.filePath("san.cnf"), "-out",
                    d.filePath("server.crt")}) &&
           QFile::setPermissions(d.filePath("server.key"), QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

PgServer::PgServer() = default;

PgServer::~PgServer() { zatrzymaj(); }

QString PgServer::bin(const char* program) const { return bin_ + QLatin1Char('/') + QLatin1String(program); }
QString PgServer::folder() const { return dir_ ? dir_->path() : QString(); }
// The socket folder doubles as the host: with -k the socket is made in the temporary folder, and
// libpq treats a host starting with "/" as a socket folder.
QString PgServer::gniazdo() const { return folder(); }
QString PgServer::plikCa() const { return QDir(folder()).filePath(QStringLiteral("ca.crt")); }
QString PgServer::innyCa() const { return QDir(folder()).filePath(QStringLiteral("inny-ca.crt")); }

int PgServer::uruchomJakoSerwer(const QStringList& polecenie, QString* wyjscie) const {
    const QStringList p = jakoSerwer(polecenie);
    return uruchomProgram(p.first(), p.mid(1), wyjscie);
}

// The order matters. oddaj must come after the password and certificate files are written and
// before initdb, which runs as the server's user and must write in the folder and read "haslo".
bool PgServer::uruchom(QString& blad) {
    bin_ = folderBinarnych();
    if (bin_.isEmpty()) {
        blad = QStringLiteral(
            "Brak programów serwera PostgreSQL (initdb, postgres) w /usr/lib/postgresql/*/bin: "
            "zainstaluj pakiet postgresql.");
        return false;
    }
    if (jakoRoot() && !uzytkownikSerwera()) {
        blad = QStringLiteral(
            "Testy działają jako root, a nie ma użytkownika postgres, jako który serwer mógłby działać.");
        return false;
    }
    // Short: a unix socket's path has room for about a hundred characters.
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tarvena-pg-XXXXXX"));
    if (!dir_->isValid()) {
        blad = QStringLiteral("Nie można utworzyć folderu tymczasowego serwera.");
        return false;
    }
    const QDir d(dir_->path());
    QFile haslo(d.filePath(QStringLiteral("haslo")));
    // A failed write of the password file returns false without setting `blad`.
    if (!haslo.open(QIODevice::WriteOnly) || haslo.write(kHasloAdmina) < 0) return false;
    haslo.close();
    if (!zrobCertyfikaty(dir_->path(), blad)) return false;
    oddaj(dir_->path());
    QString wyj;
    // -N skips syncing to disk. Connections over the socket need no password (trust), while
    // connections over TCP need kAdmin's password (scram-sha-256).
    if (uruchomJakoSerwer({bin("initdb"), "-N", "-D", d.filePath("dane"), "-U", kAdmin, "--pwfile", d.filePath("haslo"),
                           "--auth-local=trust", "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8"},
                          &wyj) != 0) {
        blad = QStringLiteral("initdb: ") + wyj;
        return false;
    }
    // The port is picked once and kept, so uruchomPonownie brings the server back on the same port
    // and the connection settings already handed out stay valid.
    port_ = wolnyPort();
    return uruchomSerwer(blad);
}

// Expects uruchom to have made the folder, the data and the port; uruchomPonownie reuses all of
// them.
bool PgServer::uruchomSerwer(QString& blad) {
    const QDir d(dir_->path());
    QStringList polecenie{bin("postgres"), "-D", d.filePath("dane"), "-k", dir_->path(), "-p", QString::number(port_),
                          "-c", "listen_addresses=127.0.0.1", "-c", "ssl=on", "-c",
                          "ssl_cert_file=" + d.filePath("server.crt"), "-c", "ssl_key_file=" + d.filePath("server.key"),
                          "-c", "logging_collector=off",
                          // What a test's server holds is thrown away with it: nothing
                          // need wait for the disk (a stopped server loses nothing of it).
                          "-c", "fsync=off", "-c", "full_page_writes=off"};
    polecenie = jakoSerwer(polecenie);
    // The server's own shutdown on the death of the test process, whatever kills it.
    if (polecenie.first() == QLatin1String("setpriv"))
        polecenie.insert(1, QStringLiteral("--pdeathsig=SIGQUIT"));
    else
        polecenie =
            QStringList{QStringLiteral("setpriv"), QStringLiteral("--pdeathsig=SIGQUIT"), QStringLiteral("--")} +
            polecenie;
    serwer_ = std::make_unique<QProcess>();
    serwer_->setProcessChannelMode(QProcess::MergedChannels);
    // The log is appended to, so after a restart it still holds what the earlier server wrote.
    serwer_->setStandardOutputFile(d.filePath(QStringLiteral("serwer.log")), QIODevice::Append);
    serwer_->start(polecenie.first(), polecenie.mid(1));
    if (!serwer_->waitForStarted(30000)) {
        blad = QStringLiteral("Serwer nie wystartował: ") + serwer_->errorString();
        return false;
    }
    // Ready when it accepts a connection.
    for (int proba = 0; proba < 300; ++proba) {
        QString wyj;
        if (uruchomProgram(bin("pg_isready"), {"-h", gniazdo(), "-p", QString::number(port_), "-q"}, &wyj, 10000) == 0)
            return true;
        // A server that has already exited will never answer, so the waiting stops at once.
        if (serwer_->state() == QProcess::NotRunning) break;
        QThread::msleep(100);
    }
    // The server's own log becomes the error text, which usually holds the reason it refused to
    // start.
    QFile log(d.filePath(QStringLiteral("serwer.log")));
    log.open(QIODevice::ReadOnly);
    blad = QStringLiteral("Serwer nie przyjmuje połączeń: ") + QString::fromLocal8Bit(log.readAll());
    return false;
}

// pg_ctl's fast stop ends the running sessions. The process is killed only if it has not ended 30
// s later. Resetting dir_ deletes the folder with the data and certificates. On a second call no
// process is left, so only the resets run.
void PgServer::zatrzymaj() {
    if (serwer_ && serwer_->state() != QProcess::NotRunning) {
        uruchomJakoSerwer({bin("pg_ctl"), "stop", "-m", "fast", "-w", "-D", QDir(folder()).filePath("dane")});
        if (!serwer_->waitForFinished(30000)) serwer_->kill();
    }
    serwer_.reset();
    dir_.reset();
}

// An immediate stop leaves the data as an abrupt end of the server would. The folder and port
// stay, so uruchomPonownie can start it again. Needs a server already started by uruchom.
bool PgServer::zatrzymajNatychmiast(QString& blad) {
    QString wyj;
    if (uruchomJakoSerwer({bin("pg_ctl"), "stop", "-m", "immediate", "-w", "-D", QDir(folder()).filePath("dane")},
                          &wyj) != 0) {
        blad = wyj;
        return false;
    }
    serwer_->waitForFinished(30000);
    return true;
}

bool PgServer::uruchomPonownie(QString& blad) { return uruchomSerwer(blad); }

QString PgServer::nowaBaza(const QString& wlasciciel, const QString& kodowanie) {
    // Names run test_1, test_2 and so on, counted per PgServer object.
    const QString nazwa = QStringLiteral("test_%1").arg(++bazy_);
    QString wyj;
    // template0 lets the new database take an encoding other than template1's, such as LATIN2 next
    // to a UTF8 cluster.
    QStringList argumenty{"-h", gniazdo(),   "-p",        QString::number(port_), "-U", kAdmin, "-E", kodowanie,
                          "-T", "template0", "--locale=C"};
    // With no owner given, the database belongs to kAdmin.
    if (!wlasciciel.isEmpty()) argumenty << "-O" << wlasciciel;
    argumenty << nazwa;
    // A failure is recorded with createdb's output but does not stop the test, and the name is
    // returned all the same.
    EXPECT_EQ(uruchomProgram(bin("createdb"), argumenty, &wyj), 0) << wyj.toStdString();
    return nazwa;
}

serwer::UstawieniaPolaczenia PgServer::ustawienia(const QString& baza, const QString& uzytkownik) const {
    serwer::UstawieniaPolaczenia u;
    u.host = gniazdo();
    u.port = port_;
    u.baza = baza;
    u.uzytkownik = uzytkownik.isEmpty() ? QString::fromLatin1(kAdmin) : uzytkownik;
    return u;
}

QProcessEnvironment PgServer::srodowisko(const QString& baza, const QString& uzytkownik) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every PG* variable the test process inherited is dropped first, so something like PGPASSWORD
    // or PGSSLMODE set outside cannot steer a client.
    for (const QString& k : env.keys())
        if (k.startsWith(QLatin1String("PG"))) env.remove(k);
    env.insert("PGHOST", gniazdo());
    env.insert("PGPORT", QString::number(port_));
    env.insert("PGDATABASE", baza);
    env.insert("PGUSER", uzytkownik.isEmpty() ? QString::fromLatin1(kAdmin) : uzytkownik);
    return env;
}

int PgServer::psql(const QString& baza, const QString& uzytkownik, const QString& polecenie, QString* wyjscie,
                   QString* bledy) const {
    QProcess p;
    p.setProcessEnvironment(srodowisko(baza, uzytkownik));
    // -X ignores any psqlrc file, and -A -t leave bare values, one row per line. ON_ERROR_STOP
    // turns a failing statement into a nonzero exit code.
    p.start(bin("psql"), {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-c", polecenie});
    p.waitForFinished(120000);
    if (wyjscie) *wyjscie = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (bledy) *bledy = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int PgServer::klient(const char* program, const QStringList& argumenty, const QString& baza, QString* wyjscie) const {
    // srodowisko is given no user here, so the client runs as kAdmin.
    return uruchomProgram(bin(program), argumenty, wyjscie, 120000, srodowisko(baza));
}

QString PgServer::sql(const QString& baza, const QString& polecenie) const {
    QString wyj, bledy;
    EXPECT_EQ(psql(baza, QString(), polecenie, &wyj, &bledy), 0) << bledy.toStdString();
    return wyj;
}

namespace {
// Stops the binary's server once every test has run.
class SrodowiskoSerwera : public ::testing::Environment {
public:
    // Runs once after every test of the binary, even when the server never started.
    void TearDown() override { serwer.zatrzymaj(); }
    PgServer serwer;
    bool uruchomiony = false;
    QString blad;
};
SrodowiskoSerwera* srodowiskoSerwera() {
    // The static pointer registers the environment once, on first use; gtest takes ownership of
    // it.
    static SrodowiskoSerwera* s =
        static_cast<SrodowiskoSerwera*>(::testing::AddGlobalTestEnvironment(new SrodowiskoSerwera));
    return s;
}
}  // namespace

PgServer& serwerTestow() {
    SrodowiskoSerwera* s = srodowiskoSerwera();
    // The start is tried only once. After a failure `blad` is kept, and later calls do not try
    // again.
    if (!s->uruchomiony && s->blad.isEmpty()) {
        if (s->serwer.uruchom(s->blad))
            s->uruchomiony = true;
        else if (s->blad.isEmpty())
            s->blad = QStringLiteral("Nie można przygotować serwera.");
    }
    // While the server is not running, each call adds a failure to the test that asked for it, yet
    // still returns the server object.
    if (!s->uruchomiony) ADD_FAILURE() << s->blad.toStdString();
    return s->serwer;
}
