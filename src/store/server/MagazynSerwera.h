#pragma once
// The lab server as the store of a bench: every command one transaction on
// its own connection, every change of another bench heard on the channel
// the schema's triggers speak on, and a connection lost on the way said
// and made again at the next command or when the server is back.

#include "store/Magazyn.h"
#include "store/PlikSerwera.h"
#include "store/server/Connection.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/KolejkaSprawdzen.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

#include <optional>

class QThread;

namespace serwer {

// What a bench's start does with the server before a window needs it, on
// whatever thread runs it: connects, checks the schema, names the
// connection, and reads the register's state and, when the bench's copy of
// the register is not of that state, the register.
struct WynikStartu {
    QSqlDatabase db;         // open, its driver given to the thread named at the start, when `blad` is empty
    bool polaczono = false;  // connected, whatever came after
    QString blad;
    QString opis;
    QString stan;                                           // the register's; empty when it could not be read
    TekstRejestru rejestr;                                  // as read from the server, when it was
    std::optional<std::vector<magazyn::Czujnik>> czujniki;  // its gauges
};
// `stanKopii` is the state the bench's copy of the register says it is of;
// the connection goes to `dla` once made.
WynikStartu zacznijStart(const UstawieniaPolaczenia& ustawienia, const QString& nazwaPolaczenia,
                         const QString& stanKopii, QThread* dla);

// The bench's copy of the register, whole, taken apart.
struct RejestrZKopii {
    QString stan;
    std::vector<magazyn::Czujnik> czujniki;
};
std::optional<RejestrZKopii> wczytajRejestrZKopii(const QString& sciezka);

class MagazynSerwera : public QObject, public magazyn::Magazyn {
    Q_OBJECT
public:
    // Not connected yet: polacz() does it.
    explicit MagazynSerwera(UstawieniaPolaczenia ustawienia);
    ~MagazynSerwera() override;

    // Connects, brings the schema to this program's version and listens to
    // the other benches. False with the reason.
    bool polacz(QString& blad);
    // The same, with what zacznijStart made (without a reason in `blad`)
    // and the bench's copy of the register.
    void przejmij(WynikStartu&& start, std::optional<RejestrZKopii> kopia);
    // The connection was made, whatever came after it.
    bool polaczono() const { return polaczono_; }
    const QString& nazwa() const { return nazwa_; }

    QString opis() const override { return opis_; }

    rejestr::WynikOdczytu wczytajRejestr(std::vector<magazyn::Czujnik>& czujniki) override;
    bool dodajCzujnik(const std::vector<magazyn::Czujnik>& rejestr, const czujnikRecord& nowy,
                      magazyn::KluczCzujnika& klucz) override;
    magazyn::ZapisCzujnika zmienCzujnik(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                                        const czujnikRecord& nowy, magazyn::KluczCzujnika& klucz) override;
    bool usunCzujnik(const std::vector<magazyn::Czujnik>& rejestr, int wiersz) override;
    bool wczytajCzujnik(const std::vector<magazyn::Czujnik>& rejestr, int wiersz, magazyn::Czujnik& czujnik) override;

    bool sprawdzeniaDoDopisania() override;
    bool listaSprawdzen(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                        std::vector<magazyn::Sprawdzenie>& lista) override;
    bool wczytajSprawdzenie(const std::vector<magazyn::Czujnik>& rejestr, int wiersz, const magazyn::Sprawdzenie& ktore,
                            std::optional<sprawdzenieRecord>& sprawdzenie) override;
    magazyn::ZapisSprawdzenia zapiszSprawdzenie(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                                                const sprawdzenieRecord& sprawdzenie,
                                                magazyn::Sprawdzenie& zapisane) override;
    bool usunSprawdzenie(const std::vector<magazyn::Czujnik>& rejestr, int wiersz,
                         const std::vector<magazyn::Sprawdzenie>& lista, int ktore) override;

    reports::OdczytSwiadectwa wczytajTrescSwiadectwa(reports::TekstySwiadectwa& teksty) override;
    bool zapiszTrescSwiadectwa(const reports::TekstySwiadectwa& teksty) override;
    reports::OdczytBudzetu wczytajBudzet(reports::BudzetNiepewnosci& budzet) override;
    bool zapiszBudzet(const reports::BudzetNiepewnosci& budzet) override;
    reports::OdczytDanychSwiadectw daneSwiadectwa(const reports::KluczSwiadectwa& klucz,
                                                  std::optional<reports::DaneSwiadectwa>& dane) override;
    bool zapiszDaneSwiadectwa(const reports::DaneSwiadectwa& dane) override;
    bool czytajNaglowek(QString& naglowek) override;

    void naZmianyInnych(std::function<void()> naZmiane) override { naZmiane_ = std::move(naZmiane); }

private:
    // The connection is there, or made again now with what a return
    // brings (listening again, the view read again, the waiting checks
    // sent); false, and tried again later, when the server cannot be reached.
    bool polaczPonownie();
    // The same before a command, saying when the server cannot be reached.
    bool gotowe();
    // After a command failed: says why; a lost connection is said as such
    // (nothing changed on the server) and made again later.
    void zglos(const QString& blad);
    // Whether the connection is gone; a gone one is closed and tried again later.
    bool utracone();
    void sluchaj();
    // The bench's copy of the register made anew when the register is
    // at another state than it.
    void zapiszKopie(const TekstRejestru& rejestr);
    // The checks this bench kept while the server was away, sent; what the
    // server does not take said when `powiedz`.
    void wyslijCzekajace(bool powiedz);
    // A check kept on this bench until the server takes it, said with `powod`.
    magazyn::ZapisSprawdzenia odloz(const CzekajaceSprawdzenie& c, const QString& powod);

    UstawieniaPolaczenia ustawienia_;
    QString nazwa_;
    QSqlDatabase db_;
    QString opis_;
    bool polaczono_ = false;
    // The register as the start took it, for the list's first reading while
    // no notice of a change has come since; the state of the bench's copy.
    std::optional<std::vector<magazyn::Czujnik>> wstepny_;
    QString stanKopii_;
    std::function<void()> naZmiane_;
    QTimer zmiany_;    // gathers a burst of notices into one refresh
    QTimer ponownie_;  // tries the lost connection again
};

// Starts connecting to the lab server a bench's serwer.tvr names, on a
// thread of its own; its dokoncz() gives the store connected and ready, with
// the log-in dialog when the server wants a password the environment does
// not give, or nullptr after saying why.
std::unique_ptr<magazyn::Otwieranie> otworzMagazynSerwera(const magazyn::UstawieniaSerwera& ustawienia);

}  // namespace serwer
