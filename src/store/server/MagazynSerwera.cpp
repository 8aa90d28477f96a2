/*
 * Keeps the register and the checks on the lab's PostgreSQL server for the bench, behind the
 * magazyn interface. OtwieranieSerwera starts the connection on a worker thread through
 * zacznijStart, reading the register only when the bench's copy is not of the server's state, then
 * hands the result to MagazynSerwera::przejmij, which keeps the fresh register or the copy for the
 * first listing. Other benches' notices and this bench's own queued stores restart the single-shot
 * zmiany_ timer, whose timeout calls naZmiane_ once per burst. A connection found lost is closed
 * and the ponownie_ timer reopens it; each command first calls gotowe. A check the server cannot
 * take goes to the queue file and is sent again on each start and reconnection.
 */
#include "store/server/MagazynSerwera.h"

#include "platform/Dialogs.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/KolejkaSprawdzen.h"
#include "store/server/KopiaRejestru.h"
#include "store/server/OknoLogowania.h"
#include "store/server/Schema.h"
#include "store/server/SprawdzeniaSql.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace serwer {

namespace {

// How long a burst of the other benches' notices is gathered before the
// view is read again, and how often a lost server is tried again.
constexpr int kZbieranieZmianMs = 150;
// ponownie_ is not single-shot, so it fires every 2 s until polaczPonownie stops it after a
// successful open.
constexpr int kPonownePolaczenieMs = 2000;

// Every call gives a new name, since Qt keys its connections by name; each store made, including
// one per retry in dokoncz, has its own.
QString nazwaPolaczenia() {
    static int numer = 0;
    return QStringLiteral("tarvena-stanowisko-%1").arg(++numer);
}

}  // namespace

MagazynSerwera::MagazynSerwera(UstawieniaPolaczenia ustawienia)
    : ustawienia_(std::move(ustawienia)), nazwa_(nazwaPolaczenia()) {
    // QTimer::start restarts a running timer, so notices closer than 150 ms apart give one call to
    // naZmiane_ after the last of them.
    zmiany_.setSingleShot(true);
    zmiany_.setInterval(kZbieranieZmianMs);
    connect(&zmiany_, &QTimer::timeout, this, [this] {
        // With no handler set, the timeout does nothing.
        if (naZmiane_) naZmiane_();
    });
    ponownie_.setInterval(kPonownePolaczenieMs);
    connect(&ponownie_, &QTimer::timeout, this, [this] { polaczPonownie(); });
}

MagazynSerwera::~MagazynSerwera() {
    // The connection is closed and this object's handle dropped before the name is removed, so no
    // handle of the name is still held here when Qt removes it.
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nazwa_);
}

namespace {

// rozlozTekstRejestru fills three parallel vectors: element i of each belongs to one gauge, joined
// here with its key {id, version}. nullopt, with the reason in `blad`, when the text does not
// parse.
std::optional<std::vector<magazyn::Czujnik>> rozloz(const TekstRejestru& tekst, QString& blad) {
    std::vector<czujnikRecord> rekordy;
    std::vector<qint64> id;
    std::vector<int> wersje;
    if (!rozlozTekstRejestru(tekst, rekordy, id, wersje, blad)) return std::nullopt;
    std::vector<magazyn::Czujnik> czujniki;
    czujniki.reserve(rekordy.size());
    for (size_t i = 0; i < rekordy.size(); ++i) czujniki.push_back({std::move(rekordy[i]), {id[i], wersje[i]}});
    return czujniki;
}

}  // namespace

// Runs on the worker thread or on the caller's. An empty w.blad means success; polaczono false
// means no connection, polaczono true with a reason means a schema refused. A register that cannot
// be read here does not fail the start: its reason stays local and czujniki stays nullopt.
WynikStartu zacznijStart(const UstawieniaPolaczenia& ustawienia, const QString& nazwaPolaczenia,
                         const QString& stanKopii, QThread* dla) {
    WynikStartu w;
    if (!serwer::polacz(ustawienia, nazwaPolaczenia, w.db, w.blad)) return w;
    w.polaczono = true;
    if (!uzgodnijSchemat(w.db, w.blad)) {
        w.db.close();
        w.db = QSqlDatabase();
        // After a schema is refused, no connection of this name stays behind; the caller gives up
        // or retries under a new store's name.
        QSqlDatabase::removeDatabase(nazwaPolaczenia);
        return w;
    }
    w.opis = opisPolaczenia(w.db);
    // A register that cannot be taken now is read, or its failure said,
    // when the list asks for it.
    QString blad;
    // Short-circuit: with the server's state "42" and the copy's state "42", only the state is
    // read and czujniki stays nullopt, so the caller falls back to the copy.
    if (czytajStanRejestru(w.db, w.stan, blad) && w.stan != stanKopii && czytajTekstRejestru(w.db, w.rejestr, blad))
        w.czujniki = rozloz(w.rejestr, blad);
    // Every query of this thread is done with: the connection is the
    // store's, on its thread, from now on.
    if (QSqlDriver* sterownik = w.db.driver(); sterownik && sterownik->thread() != dla) sterownik->moveToThread(dla);
    return w;
}

// nullopt for a missing, torn or altered copy, or one whose text does not parse.
std::optional<RejestrZKopii> wczytajRejestrZKopii(const QString& sciezka) {
    TekstRejestru tekst;
    QString blad;
    if (!wczytajKopieRejestru(sciezka, tekst)) return std::nullopt;
    std::optional<std::vector<magazyn::Czujnik>> czujniki = rozloz(tekst, blad);
    if (!czujniki) return std::nullopt;
    return RejestrZKopii{tekst.stan, std::move(*czujniki)};
}

// The same start as OtwieranieSerwera's, but done on the calling thread; the copy is parsed only
// when the start read no register.
bool MagazynSerwera::polacz(QString& blad) {
    const QString kopia = sciezkaKopiiRejestru();
    WynikStartu w = zacznijStart(ustawienia_, nazwa_, stanKopiiRejestru(kopia), thread());
    polaczono_ = w.polaczono;
    // w.blad covers both a failed connection and a refused schema; polaczono_ still records which
    // it was.
    if (!w.blad.isEmpty()) {
        blad = w.blad;
        return false;
    }
    std::optional<RejestrZKopii> zKopii;
    if (!w.czujniki) zKopii = wczytajRejestrZKopii(kopia);
    przejmij(std::move(w), std::move(zKopii));
    return true;
}

void MagazynSerwera::przejmij(WynikStartu&& start, std::optional<RejestrZKopii> kopia) {
    // start.db is emptied so that the OtwieranieSerwera destructor, which closes its result's
    // connection when still valid, leaves the store's connection open.
    db_ = start.db;
    start.db = QSqlDatabase();
    polaczono_ = true;
    opis_ = start.opis;
    // Listening starts before the second state read: a change before it shows as a different
    // state, a change after it is heard.
    sluchaj();
    // What changed between the start's reading and the listening shows in
    // the state; whatever changes later is heard.
    QString stan, blad;
    // False when the start read no state or the state has moved since; wstepny_ then stays empty
    // and the first wczytajRejestr reads from the server.
    const bool bezZmian = !start.stan.isEmpty() && czytajStanRejestru(db_, stan, blad) && stan == start.stan;
    // A register read at the start is kept and saved as the copy; otherwise a copy of the same
    // state is used, and stanKopii_ records that state so zapiszKopie does not rewrite an
    // identical copy.
    if (bezZmian && start.czujniki) {
        wstepny_ = std::move(start.czujniki);
        zapiszKopie(start.rejestr);
    } else if (bezZmian && kopia && kopia->stan == stan) {
        wstepny_ = std::move(kopia->czujniki);
        stanKopii_ = stan;
    }
    // true: reasons for checks that stay queued are shown, unlike after a reconnection.
    wyslijCzekajace(true);
}

void MagazynSerwera::zapiszKopie(const TekstRejestru& rejestr) {
    // Nothing is written when the copy is already of this state.
    if (rejestr.stan == stanKopii_) return;
    // A copy not written only costs the next start a reading of the register.
    if (zapiszKopieRejestru(sciezkaKopiiRejestru(), rejestr)) stanKopii_ = rejestr.stan;
}

void MagazynSerwera::wyslijCzekajace(bool powiedz) {
    // Without the file there is nothing queued and no query is made.
    if (!QFileInfo::exists(sciezkaKolejki())) return;
    WynikWysylki wynik;
    QString blad;
    const bool wyslano = wyslijKolejke(db_, wynik, blad);
    // Stored by this bench, so no notice of the server's shows them here.
    if (wynik.zapisane > 0) zmiany_.start();
    // The rest stays queued; closing and retrying leads back here, silently, once the server is
    // reachable.
    if (wynik.polaczenieUtracone) {
        db_.close();
        ponownie_.start();
        return;
    }
    if (!powiedz) return;
    QStringList powody = wynik.powody;
    // The queue's own failure (unreadable, not rewritten, a torn append) is shown after the
    // reasons of the checks that stay.
    if (!wyslano) powody << blad;
    if (powody.isEmpty()) return;
    platform::ShowWarning(QStringLiteral("Sprawdzenia zachowane na tym stanowisku do czasu zapisania na serwerze "
                                         "(plik %1): zapisano %2, czeka nadal %3.\n\n%4")
                              .arg(QLatin1String(kPlikKolejki))
                              .arg(wynik.zapisane)
                              .arg(wynik.zostaja)
                              .arg(powody.join(QLatin1Char('\n'))));
}

// Either way the operator is told: Odmowa when the check could not be kept on the bench either,
// Odlozone when it waits in the queue.
magazyn::ZapisSprawdzenia MagazynSerwera::odloz(const CzekajaceSprawdzenie& c, const QString& powod) {
    QString blad;
    if (!dopiszDoKolejki(c, blad)) {
        platform::ShowWarning(QStringLiteral("Sprawdzenie nie zostało zapisane: %1, a na tym stanowisku nie udało się "
                                             "go zachować (%2).")
                                  .arg(powod, blad));
        return magazyn::ZapisSprawdzenia::Odmowa;
    }
    platform::ShowWarning(QStringLiteral("%1. Sprawdzenie zachowano na tym stanowisku (plik %2) i zostanie zapisane "
                                         "na serwerze laboratorium raz, gdy tylko będzie to możliwe; do tego czasu "
                                         "nie ma go na liście sprawdzeń.")
                              .arg(powod, QLatin1String(kPlikKolejki)));
    return magazyn::ZapisSprawdzenia::Odlozone;
}

void MagazynSerwera::sluchaj() {
    QSqlDriver* sterownik = db_.driver();
    if (!sterownik) return;
    // Subscribed on every call, since a reopened connection needs it again; the signal is
    // connected only once, by the flag on the driver.
    sterownik->subscribeToNotification(QStringLiteral("tarvena"));
    // One connection for the life of the store's driver: a reopened
    // connection keeps the same driver, so this is made once.
    if (sterownik->property("tarvena-slucha").toBool()) return;
    sterownik->setProperty("tarvena-slucha", true);
    connect(sterownik, &QSqlDriver::notification, this,
            [this](const QString&, QSqlDriver::NotificationSource zrodlo, const QVariant&) {
                // This bench's own changes are on show already.
                if (zrodlo != QSqlDriver::OtherSource) return;
                // The preloaded register is out of date once another bench changed something, so
                // the next listing reads from the server.
                wstepny_.reset();
                zmiany_.start();
            });
}

// True when the connection is gone, after closing it and starting the retry timer; a connection
// already closed counts as lost.
bool MagazynSerwera::utracone() {
    // A statement refused says nothing of the connection; the simplest one
    // fails only when the connection is gone.
    if (db_.isOpen()) {
        QSqlQuery proba(db_);
        if (proba.exec(QStringLiteral("SELECT 1"))) return false;
    }
    db_.close();
    ponownie_.start();
    return true;
}

// True when open already. A failed open restarts the retry timer. After a successful one: stop
// retrying, listen again, schedule a reread, and send the queue without showing reasons.
bool MagazynSerwera::polaczPonownie() {
    if (db_.isOpen()) return true;
    if (!db_.open()) {
        ponownie_.start();
        return false;
    }
    ponownie_.stop();
    sluchaj();
    // What the others changed while this bench was away shows after this command.
    zmiany_.start();
    wyslijCzekajace(false);
    return db_.isOpen();
}

// Each command's guard: on false the command is not done and the operator has been told why.
bool MagazynSerwera::gotowe() {
    if (polaczPonownie()) return true;
    platform::ShowWarning(QStringLiteral("Nie można połączyć się z serwerem laboratorium (%1). Polecenie nie "
                                         "zostało wykonane; program połączy się ponownie, gdy serwer będzie "
                                         "dostępny.")
                              .arg(slowaSerwera(db_.lastError())));
    return false;
}

// Tells a lost connection, where nothing changed on the server, from a statement the server
// refused, which is shown as it came.
void MagazynSerwera::zglos(const QString& blad) {
    if (utracone()) {
        platform::ShowWarning(QStringLiteral("Połączenie z serwerem laboratorium zostało przerwane (%1). Na "
                                             "serwerze nic się nie zmieniło. Program połączy się ponownie, gdy "
                                             "serwer będzie dostępny.")
                                  .arg(blad));
        return;
    }
    platform::ShowWarning(blad);
}

rejestr::WynikOdczytu MagazynSerwera::wczytajRejestr(std::vector<magazyn::Czujnik>& czujniki) {
    // The register preloaded at the start serves only the first listing; later ones, and any after
    // a notice, read the server.
    if (wstepny_) {
        czujniki = std::move(*wstepny_);
        wstepny_.reset();
        return rejestr::WynikOdczytu::Wczytano;
    }
    if (!gotowe()) return rejestr::WynikOdczytu::BladOdczytu;
    TekstRejestru tekst;
    QString blad;
    std::optional<std::vector<magazyn::Czujnik>> wczytane;
    // rozloz runs only when the text was read; either failure's reason is in `blad`.
    if (!czytajTekstRejestru(db_, tekst, blad) || !(wczytane = rozloz(tekst, blad))) {
        zglos(blad);
        return rejestr::WynikOdczytu::BladOdczytu;
    }
    zapiszKopie(tekst);
    czujniki = std::move(*wczytane);
    return rejestr::WynikOdczytu::Wczytano;
}

bool MagazynSerwera::dodajCzujnik(const std::vector<magazyn::Czujnik>&, const czujnikRecord& nowy,
                                  magazyn::KluczCzujnika& klucz) {
    if (!gotowe()) return false;
    QString blad;
    if (!serwer::dodajCzujnik(db_, nowy, klucz.id, blad, &klucz.wersja)) {
        zglos(blad);
        return false;
    }
    return true;
}

// `wiersz` must index `rejestr`. The row's version is sent with the change, so an edit made since
// on another bench is refused rather than overwritten.
magazyn::ZapisCzujnika MagazynSerwera::zmienCzujnik(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                                                    const czujnikRecord& nowy, magazyn::KluczCzujnika& klucz) {
    if (!gotowe()) return magazyn::ZapisCzujnika::Odmowa;
    const magazyn::KluczCzujnika& stary = rejestr[size_t(wiersz)].klucz;
    QString blad;
    switch (serwer::zmienCzujnik(db_, stary.id, stary.wersja, nowy, blad)) {
        case ZapisCzujnika::Zapisany:
            break;
        case ZapisCzujnika::ZmienionyWMiedzyczasie:
            // What the edit command does next: the other's values on show,
            // the dialog back with what was typed.
            platform::ShowWarning(blad + QStringLiteral(" Lista pokazuje teraz tamte dane, a okno czujnika wraca z "
                                                        "tym, co wpisano: zapisz je ponownie, by je zastąpić, albo "
                                                        "anuluj."));
            return magazyn::ZapisCzujnika::ZmienionyWInnymMiejscu;
        case ZapisCzujnika::Usuniety:
            platform::ShowWarning(blad);
            // The gauge is gone from the server: the reread drops its row.
            zmiany_.start();
            return magazyn::ZapisCzujnika::Odmowa;
        case ZapisCzujnika::Blad:
            zglos(blad);
            return magazyn::ZapisCzujnika::Odmowa;
    }
    // The version the trigger gave the row, for the next edit of it.
    czujnikRecord zapisany;
    klucz = stary;
    // When the row cannot be read back, its version is taken as one past the old one: version 7
    // becomes 8.
    if (!serwer::wczytajCzujnik(db_, stary.id, zapisany, klucz.wersja, blad)) klucz.wersja = stary.wersja + 1;
    return magazyn::ZapisCzujnika::Zapisany;
}

bool MagazynSerwera::usunCzujnik(const std::vector<magazyn::Czujnik>& rejestr, int wiersz) {
    if (!gotowe()) return false;
    QString blad;
    if (!serwer::usunCzujnik(db_, rejestr[size_t(wiersz)].klucz.id, blad)) {
        zglos(blad);
        return false;
    }
    return true;
}

bool MagazynSerwera::wczytajCzujnik(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                                    magazyn::Czujnik& czujnik) {
    if (!gotowe()) return false;
    QString blad;
    czujnik.klucz.id = rejestr[size_t(wiersz)].klucz.id;
    if (!serwer::wczytajCzujnik(db_, czujnik.klucz.id, czujnik.dane, czujnik.klucz.wersja, blad)) {
        zglos(blad);
        return false;
    }
    return true;
}

bool MagazynSerwera::sprawdzeniaDoDopisania() {
    // A check measured while the server is away is kept on the bench, so
    // measuring never waits for the server.
    return true;
}

bool MagazynSerwera::listaSprawdzen(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                                    std::vector<magazyn::Sprawdzenie>& lista) {
    if (!gotowe()) return false;
    std::vector<SprawdzenieNaLiscie> naLiscie;
    QString blad;
    if (!serwer::listaSprawdzen(db_, rejestr[size_t(wiersz)].klucz.id, naLiscie, blad)) {
        zglos(blad);
        return false;
    }
    lista.clear();
    lista.reserve(naLiscie.size());
    // Each entry keeps its server id, which wczytajSprawdzenie and usunSprawdzenie use later.
    for (SprawdzenieNaLiscie& s : naLiscie) lista.push_back({std::move(s.pozycja), s.id});
    return true;
}

bool MagazynSerwera::wczytajSprawdzenie(const std::vector<magazyn::Czujnik>&, int wiersz,
                                        const magazyn::Sprawdzenie& ktore,
                                        std::optional<sprawdzenieRecord>& sprawdzenie) {
    if (!gotowe()) return false;
    sprawdzenieRecord s;
    qint64 idCzujnika = 0;
    QString blad;
    if (!serwer::wczytajSprawdzenie(db_, ktore.id, s, idCzujnika, blad)) {
        zglos(blad);
        return false;
    }
    // The record's gauge number is the gauge's row on this bench, not anything from the server.
    s.czujnik = wiersz;
    sprawdzenie = std::move(s);
    return true;
}

// Tries to store the check at once under a fresh UUID. A server out of reach, a lost connection or
// a gauge deleted and not put back sends it to the queue. A statement refused is Odmowa.
magazyn::ZapisSprawdzenia MagazynSerwera::zapiszSprawdzenie(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                                                            const sprawdzenieRecord& sprawdzenie,
                                                            magazyn::Sprawdzenie& zapisane) {
    const magazyn::Czujnik& czujnik = rejestr[size_t(wiersz)];
    // The check's own identity: sent again after an acknowledgement lost on
    // the way, it is not stored twice.
    CzekajaceSprawdzenie c{QUuid::createUuid(), czujnik.klucz.id, czujnik.dane.nrEwidencyjny, sprawdzenie};
    const auto odlozNiedostepne = [&] {
        return odloz(c, QStringLiteral("Serwer laboratorium jest niedostępny (%1)").arg(slowaSerwera(db_.lastError())));
    };
    // Out of reach: queued without a try.
    if (!polaczPonownie()) return odlozNiedostepne();
    // Runs again only after the deleted gauge is put back under a new identity.
    for (;;) {
        qint64 id = 0;
        QString blad;
        switch (serwer::zapiszSprawdzenie(db_, c.idCzujnika, c.nrEwidencyjny, c.uuid, c.sprawdzenie, id, blad)) {
            case ZapisSprawdzenia::Zapisane:
            case ZapisSprawdzenia::JuzZapisane:
                zapisane = {{sprawdzenie.nrDokumentu, sprawdzenie.data, sprawdzenie.sprawdzajacy}, id};
                // Stored for a gauge put back: the list shows it in its new row.
                if (c.idCzujnika != czujnik.klucz.id) zmiany_.start();
                // Zapisane only when stored under the row's own gauge; stored under a gauge put
                // back it is reported as Odlozone, and zmiany_ rereads the list.
                return c.idCzujnika == czujnik.klucz.id ? magazyn::ZapisSprawdzenia::Zapisane
                                                        : magazyn::ZapisSprawdzenia::Odlozone;
            case ZapisSprawdzenia::CzujnikUsuniety: {
                zmiany_.start();
                // The measurement is not lost: the gauge may be put back
                // with its check, or the check kept on this bench.
                if (!platform::AskYesNo(blad + QStringLiteral("\n\nDodać czujnik %1 ponownie do rejestru i zapisać w "
                                                              "nim to sprawdzenie? Nie: sprawdzenie zostanie "
                                                              "zachowane na tym stanowisku (plik %2).")
                                                   .arg(c.nrEwidencyjny, QLatin1String(kPlikKolejki)),
                                        QStringLiteral("Ostrzeżenie")))
                    return odloz(c, QStringLiteral("Czujnika %1 nie ma już w rejestrze").arg(c.nrEwidencyjny));
                qint64 idCzujnika = 0;
                // On failure the check is queued under the deleted gauge's identity, since
                // c.idCzujnika is still the old one.
                if (!serwer::dodajCzujnik(db_, czujnik.dane, idCzujnika, blad)) {
                    platform::ShowWarning(blad);
                    return odloz(c, QStringLiteral("Czujnika %1 nie ma już w rejestrze").arg(c.nrEwidencyjny));
                }
                c.idCzujnika = idCzujnika;
                continue;
            }
            case ZapisSprawdzenia::Blad:
                break;
        }
        // A Blad is checked for a lost connection: then the check is queued, otherwise it is
        // refused and the reason shown.
        if (utracone())
            return odloz(c, QStringLiteral("Połączenie z serwerem laboratorium zostało przerwane (%1)").arg(blad));
        zglos(blad);
        return magazyn::ZapisSprawdzenia::Odmowa;
    }
}

bool MagazynSerwera::usunSprawdzenie(const std::vector<magazyn::Czujnik>&, int,
                                     const std::vector<magazyn::Sprawdzenie>& lista, int ktore) {
    if (!gotowe()) return false;
    QString blad;
    // `ktore` must index `lista`; the server id of that entry is deleted.
    if (!serwer::usunSprawdzenie(db_, lista[size_t(ktore)].id, blad)) {
        zglos(blad);
        return false;
    }
    return true;
}

namespace {

// The server wants a password that neither the environment nor ~/.pgpass
// gave, or refused the one given (libpq's words, in English or Polish).
bool potrzebneHaslo(const QString& blad) {
    // A substring match: "hasł" catches both "hasło" and "hasła".
    return blad.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           blad.contains(QStringLiteral("hasł"), Qt::CaseInsensitive);
}

// With options {"service=lab"}, host "srv", port 5432 and base "tarv" this gives "usługa lab,
// srv:5432, baza tarv"; with port 0 the host stands alone; with nothing set, the environment
// phrase.
QString gdzie(const UstawieniaPolaczenia& u) {
    QStringList czesci;
    for (const QString& o : u.opcje)
        if (o.startsWith(QLatin1String("service="))) czesci << QStringLiteral("usługa %1").arg(o.mid(8));
    if (!u.host.isEmpty()) czesci << (u.port > 0 ? QStringLiteral("%1:%2").arg(u.host).arg(u.port) : u.host);
    if (!u.baza.isEmpty()) czesci << QStringLiteral("baza %1").arg(u.baza);
    return czesci.isEmpty() ? QStringLiteral("wskazany w środowisku PostgreSQL") : czesci.join(QLatin1String(", "));
}

const char kKoniec[] = " Program kończy pracę, nie zmieniając żadnych danych.";

}  // namespace

namespace {

// Starts the connection on a worker thread as soon as it is made. dokoncz waits for it, then hands
// it to the store, or asks for a password or a retry and starts again on the calling thread.
class OtwieranieSerwera : public magazyn::Otwieranie {
public:
    explicit OtwieranieSerwera(UstawieniaPolaczenia u)
        : u_(std::move(u)), kopia_(sciezkaKopiiRejestru()), magazyn_(std::make_unique<MagazynSerwera>(u_)) {
        // The server's register is read on that thread only when the
        // bench's copy is not of its state.
        watek_.reset(
            QThread::create([this, nazwa = magazyn_->nazwa(), stanKopii = stanKopiiRejestru(kopia_),
                             dla = QThread::currentThread()] { wynik_ = zacznijStart(u_, nazwa, stanKopii, dla); }));
        watek_->start();
    }
    ~OtwieranieSerwera() override {
        // The thread is waited for first, so it never writes into a destroyed wynik_.
        zaczekaj();
        // Never taken: closed here, before the store lets go of its name.
        if (wynik_.db.isValid()) wynik_.db.close();
        wynik_.db = QSqlDatabase();
    }

    std::unique_ptr<magazyn::Magazyn> dokoncz() override {
        // The bench's copy of the register is read here meanwhile, as a
        // bench on a data folder reads its register.
        std::optional<RejestrZKopii> kopia = wczytajRejestrZKopii(kopia_);
        zaczekaj();
        QString powodLogowania;
        for (;;) {
            if (wynik_.blad.isEmpty()) {
                magazyn_->przejmij(std::move(wynik_), std::move(kopia));
                return std::move(magazyn_);
            }
            const QString blad = wynik_.blad;
            // Connected, but with a schema refused: no login or retry can help.
            if (wynik_.polaczono) {
                // Connected, but the schema is not one this program may work on.
                platform::ShowWarning(blad + QString::fromUtf8(kKoniec));
                return nullptr;
            }
            if (potrzebneHaslo(blad)) {
                // powodLogowania is empty the first time, then the previous refusal's reason.
                OknoLogowania okno(gdzie(u_), u_.uzytkownik, powodLogowania);
                if (platform::runModal(okno) != platform::mrOk) return nullptr;
                u_.uzytkownik = okno.Edit1->text().trimmed();
                u_.haslo = okno.Edit2->text();
                powodLogowania =
                    QStringLiteral("Serwer nie przyjął logowania (%1). Sprawdź nazwę użytkownika i hasło.").arg(blad);
            } else if (!platform::AskYesNo(QStringLiteral("Nie można połączyć się z serwerem laboratorium (%1): %2\n\n"
                                                          "Spróbować ponownie? Nie: program kończy pracę, nie "
                                                          "zmieniając żadnych danych.")
                                               .arg(gdzie(u_), blad),
                                           QStringLiteral("Serwer laboratorium"))) {
                return nullptr;
            }
            // Tried again here: the operator waits for the answer anyway.
            magazyn_ = std::make_unique<MagazynSerwera>(u_);
            // Retried synchronously with the state of the copy parsed above; the driver stays on
            // this thread.
            wynik_ = zacznijStart(u_, magazyn_->nazwa(), kopia ? kopia->stan : QString(), QThread::currentThread());
        }
    }

private:
    void zaczekaj() {
        // Waits at most once; a second call does nothing.
        if (!watek_) return;
        watek_->wait();
        watek_.reset();
    }

    UstawieniaPolaczenia u_;
    const QString kopia_;
    std::unique_ptr<MagazynSerwera> magazyn_;
    WynikStartu wynik_;
    std::unique_ptr<QThread> watek_;
};

}  // namespace

std::unique_ptr<magazyn::Otwieranie> otworzMagazynSerwera(const magazyn::UstawieniaSerwera& plik) {
    // No password comes from the settings; one comes only from the login dialog in dokoncz.
    UstawieniaPolaczenia u;
    u.host = plik.host;
    u.port = plik.port;
    u.baza = plik.baza;
    u.uzytkownik = plik.uzytkownik;
    u.opcje = plik.opcje;
    return std::make_unique<OtwieranieSerwera>(std::move(u));
}

}  // namespace serwer
