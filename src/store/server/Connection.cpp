#include "store/server/Connection.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <utility>

namespace serwer {

namespace {

// A value in libpq's "klucz=wartość" form: quoted, with its backslashes and
// quotes escaped, so that a space or a quote stays inside it.
QString wartoscLibpq(const QString& wartosc) {
    QString w = wartosc;
    w.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    w.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + w + QLatin1Char('\'');
}

// The further parameters as Qt's driver hands them to libpq, or the
// reason they cannot be: Qt's driver turns every ";" into a space.
bool opcjeLibpq(const UstawieniaPolaczenia& u, QString& opcje, QString& blad) {
    QStringList czesci, nazwane;
    bool nazwaWlasna = false;
    for (const QString& opcja : u.opcje) {
        const qsizetype rowna = opcja.indexOf(QLatin1Char('='));
        const QString klucz = opcja.left(rowna).trimmed();
        if (rowna <= 0 || klucz.contains(QLatin1Char(' '))) {
            blad = QStringLiteral("Nieprawidłowy parametr połączenia \"%1\": oczekiwano postaci klucz=wartość.")
                       .arg(opcja);
            return false;
        }
        const QString wartosc = opcja.mid(rowna + 1);
        if (wartosc.contains(QLatin1Char(';'))) {
            blad = QStringLiteral("Parametr połączenia %1 nie może zawierać znaku \";\".").arg(klucz);
            return false;
        }
        if (klucz == QLatin1String("application_name") || klucz == QLatin1String("fallback_application_name"))
            nazwaWlasna = true;
        nazwane << klucz;
        czesci << klucz + QLatin1Char('=') + wartoscLibpq(wartosc);
    }
    if (!nazwaWlasna && !u.nazwaProgramu.isEmpty())
        czesci << QStringLiteral("fallback_application_name=") + wartoscLibpq(u.nazwaProgramu);
    // A network that goes silent (a cable pulled, a switch restarted) would
    // otherwise keep the bench waiting, its window frozen, for as long as TCP
    // does: minutes to hours. With these, connecting gives up after 10 s, a
    // command whose data stay unacknowledged after 20 s, and an idle
    // connection is found dead within about 25 s. A value the settings (or,
    // for the connection's timeout, PGCONNECT_TIMEOUT) name wins.
    static const std::pair<const char*, const char*> kDomyslne[] = {
        {"connect_timeout", "10"},    {"keepalives", "1"},       {"keepalives_idle", "10"},
        {"keepalives_interval", "5"}, {"keepalives_count", "3"}, {"tcp_user_timeout", "20000"},
    };
    for (const auto& [klucz, wartosc] : kDomyslne) {
        const QString k = QLatin1String(klucz);
        if (nazwane.contains(k) ||
            (k == QLatin1String("connect_timeout") && qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT")))
            continue;
        czesci << k + QLatin1Char('=') + QLatin1String(wartosc);
    }
    opcje = czesci.join(QLatin1Char(' '));
    return true;
}

}  // namespace

QString slowaSerwera(const QSqlError& blad) {
    QString slowa = blad.databaseText().trimmed();
    if (slowa.isEmpty()) return blad.driverText().trimmed();
    // The driver adds the error's code in brackets, and the server may add the
    // statement's line with a pointer under it: the first line says it.
    static const QRegularExpression kod(QStringLiteral("\\s*\\(\\w{0,5}\\)$"));
    slowa.remove(kod);
    const qsizetype wiersz = slowa.indexOf(QLatin1String("\nLINE "));
    if (wiersz >= 0) slowa.truncate(wiersz);
    // "ERROR:  ..." as libpq writes it: the severity is said by the message around it.
    static const QRegularExpression waga(QStringLiteral("^[^\\s:]+:\\s\\s"));
    slowa.remove(waga);
    return slowa.simplified();
}

bool polaczenieUtracone(QSqlDatabase& db, const QSqlError& blad) {
    // Class 08 is a connection failure, 57P a server shutting down or
    // crashing; a closed connection shows only as the driver being closed.
    const QString kod = blad.nativeErrorCode();
    return !db.isOpen() || kod.startsWith(QLatin1String("08")) || kod.startsWith(QLatin1String("57P"));
}

bool polacz(const UstawieniaPolaczenia& u, const QString& nazwaPolaczenia, QSqlDatabase& db, QString& blad) {
    db = QSqlDatabase();
    if (QSqlDatabase::contains(nazwaPolaczenia)) QSqlDatabase::removeDatabase(nazwaPolaczenia);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        blad = QStringLiteral("Brak sterownika bazy PostgreSQL (QPSQL): zainstaluj pakiet libqt6sql6-psql.");
        return false;
    }
    QString opcje;
    if (!opcjeLibpq(u, opcje, blad)) return false;
    {
        QSqlDatabase nowa = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nazwaPolaczenia);
        // Whatever is left empty here, libpq takes from its environment.
        nowa.setHostName(u.host);
        nowa.setPort(u.port);
        nowa.setDatabaseName(u.baza);
        nowa.setUserName(u.uzytkownik);
        nowa.setPassword(u.haslo);
        nowa.setConnectOptions(opcje);
        if (nowa.open()) {
            db = nowa;
            return true;
        }
        blad =
            QStringLiteral("Nie można połączyć się z serwerem bazy danych (%1).").arg(slowaSerwera(nowa.lastError()));
    }
    QSqlDatabase::removeDatabase(nazwaPolaczenia);
    return false;
}

QString opisPolaczenia(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT current_user, current_database(), host(inet_server_addr()), "
                               "inet_server_port()")) ||
        !q.next())
        return db.connectionName();
    const QString adres = q.value(2).toString();
    const QString gdzie = adres.isEmpty() ? QStringLiteral("gniazdo lokalne")
                                          : QStringLiteral("serwer %1:%2").arg(adres, q.value(3).toString());
    return QStringLiteral("%1@%2 (%3)").arg(q.value(0).toString(), q.value(1).toString(), gdzie);
}

}  // namespace serwer
