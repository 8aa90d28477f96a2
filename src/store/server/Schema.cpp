#include "store/server/Schema.h"

#include "store/server/Connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <iterator>
#include <vector>

namespace serwer {

namespace {

// Version 1: the register, the checks, the certificate texts, the budget,
// the data of certificates, the report header and the column lines of the
// files as imported. Every table that people change carries who changed a
// row last, when, and how many times (for a save that must not overwrite
// another bench's change unseen), set by the server whoever writes.
const char* const kWersja1[] = {
    "CREATE SCHEMA tarvena",
    "CREATE TABLE tarvena.wersja_schematu ("
    " jedyny boolean PRIMARY KEY DEFAULT true CHECK (jedyny),"
    " wersja integer NOT NULL)",
    "INSERT INTO tarvena.wersja_schematu (wersja) VALUES (0)",

    "CREATE FUNCTION tarvena.oznacz_zmiane() RETURNS trigger LANGUAGE plpgsql"
    " SET search_path = pg_catalog, pg_temp AS $$"
    " BEGIN"
    "  NEW.zmienil := current_user;"
    "  NEW.zmieniono := now();"
    "  IF TG_OP = 'UPDATE' THEN NEW.wersja := OLD.wersja + 1; ELSE NEW.wersja := 1; END IF;"
    "  RETURN NEW;"
    " END $$",

    // The register: a gauge's own identity, its row in the list, its 21
    // fields as typed and what its line held beyond them. A registration
    // number may repeat, as in the folder.
    "CREATE SEQUENCE tarvena.kolejnosc_czujnikow AS bigint",
    "CREATE TABLE tarvena.czujniki ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " kolejnosc bigint NOT NULL UNIQUE DEFAULT nextval('tarvena.kolejnosc_czujnikow'),"
    " nr_ewidencyjny text NOT NULL, producent text NOT NULL, jednostka text NOT NULL, zakres text NOT NULL,"
    " dzialka text NOT NULL, zakres_na_obrot text NOT NULL, krok text NOT NULL, krok_obroty text NOT NULL,"
    " histereza text NOT NULL, blad_pelny_zakres text NOT NULL, blad_2_obr text NOT NULL,"
    " blad_1_obr text NOT NULL, blad_05_obr text NOT NULL, blad_01_obr text NOT NULL,"
    " rozrzut_wskazan text NOT NULL, zmiana_wskazan text NOT NULL, nacisk_od text NOT NULL,"
    " nacisk_do text NOT NULL, histereza_nacisku text NOT NULL, rozrzut_nacisku text NOT NULL,"
    " czekboksy text NOT NULL,"
    " nadmiar text NOT NULL DEFAULT '',"
    " zmienil text NOT NULL DEFAULT current_user, zmieniono timestamptz NOT NULL DEFAULT now(),"
    " wersja integer NOT NULL DEFAULT 1,"
    // A field of a gauge's line ends at ";" and the line at its line end.
    " CONSTRAINT pola_czujnika_w_wierszu CHECK (concat_ws('', nr_ewidencyjny, producent, jednostka, zakres,"
    "  dzialka, zakres_na_obrot, krok, krok_obroty, histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr,"
    "  blad_05_obr, blad_01_obr, rozrzut_wskazan, zmiana_wskazan, nacisk_od, nacisk_do, histereza_nacisku,"
    "  rozrzut_nacisku, czekboksy) !~ E'[;\\r\\n]'),"
    " CONSTRAINT nadmiar_w_wierszu CHECK (nadmiar !~ E'[\\r\\n]'))",
    "CREATE INDEX czujniki_nr_ewidencyjny ON tarvena.czujniki (nr_ewidencyjny)",
    "CREATE TRIGGER oznacz_zmiane BEFORE INSERT OR UPDATE ON tarvena.czujniki"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.oznacz_zmiane()",

    // The checks, in the order stored; a check's UUID makes a repeated
    // store of the same check (after a lost acknowledgement) harmless.
    "CREATE SEQUENCE tarvena.kolejnosc_sprawdzen AS bigint",
    "CREATE TABLE tarvena.sprawdzenia ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " uuid uuid NOT NULL UNIQUE DEFAULT gen_random_uuid(),"
    " czujnik bigint NOT NULL REFERENCES tarvena.czujniki (id) ON DELETE CASCADE,"
    " kolejnosc bigint NOT NULL UNIQUE DEFAULT nextval('tarvena.kolejnosc_sprawdzen'),"
    " nr_dokumentu text NOT NULL, data text NOT NULL, sprawdzajacy text NOT NULL,"
    " odchylki integer[] NOT NULL,"
    " nacisk_max text NOT NULL, rozrzut_nacisku text NOT NULL, histereza_nacisku text NOT NULL,"
    " zmiana_wskazan text NOT NULL, rozrzut_wskazan text NOT NULL,"
    " histereza integer NOT NULL, blad_pelny_zakres integer NOT NULL, blad_2_obr integer NOT NULL,"
    " blad_1_obr integer NOT NULL, blad_05_obr integer NOT NULL, blad_01_obr integer NOT NULL,"
    " zmienil text NOT NULL DEFAULT current_user, zmieniono timestamptz NOT NULL DEFAULT now(),"
    " wersja integer NOT NULL DEFAULT 1,"
    " CONSTRAINT pola_sprawdzenia_w_wierszu CHECK (concat_ws('', nr_dokumentu, data, sprawdzajacy, nacisk_max,"
    "  rozrzut_nacisku, histereza_nacisku, zmiana_wskazan, rozrzut_wskazan) !~ E'[;\\r\\n]'),"
    " CONSTRAINT odchylki_w_szeregu CHECK (cardinality(odchylki) = 0 OR"
    "  (array_ndims(odchylki) = 1 AND array_lower(odchylki, 1) = 1 AND array_position(odchylki, NULL) IS NULL)))",
    // A gauge's checks in the order stored, read from the index alone.
    "CREATE INDEX sprawdzenia_czujnika ON tarvena.sprawdzenia (czujnik, kolejnosc)",
    "CREATE TRIGGER oznacz_zmiane BEFORE INSERT OR UPDATE ON tarvena.sprawdzenia"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.oznacz_zmiane()",

    // The certificate's eight texts, each under the name of its memo.
    "CREATE TABLE tarvena.teksty_swiadectwa ("
    " pole text PRIMARY KEY, tekst text NOT NULL,"
    " zmienil text NOT NULL DEFAULT current_user, zmieniono timestamptz NOT NULL DEFAULT now(),"
    " wersja integer NOT NULL DEFAULT 1)",
    "CREATE TRIGGER oznacz_zmiane BEFORE INSERT OR UPDATE ON tarvena.teksty_swiadectwa"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.oznacz_zmiane()",

    // The lab's uncertainty budget: one row, its six numbers as typed.
    "CREATE TABLE tarvena.budzet ("
    " jedyny boolean PRIMARY KEY DEFAULT true CHECK (jedyny),"
    " u_wzorca text NOT NULL, k_wzorca text NOT NULL, rozdzielczosc text NOT NULL,"
    " roznica_temperatur text NOT NULL, roznica_wspolczynnikow text NOT NULL, regula text NOT NULL,"
    " zmienil text NOT NULL DEFAULT current_user, zmieniono timestamptz NOT NULL DEFAULT now(),"
    " wersja integer NOT NULL DEFAULT 1,"
    " CONSTRAINT pola_budzetu_w_wierszu CHECK (concat_ws('', u_wzorca, k_wzorca, rozdzielczosc,"
    "  roznica_temperatur, roznica_wspolczynnikow, regula) !~ E'[;\\r\\n]'))",
    "CREATE TRIGGER oznacz_zmiane BEFORE INSERT OR UPDATE ON tarvena.budzet"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.oznacz_zmiane()",

    // What goes on each check's certificate, found by the gauge's
    // registration number and the check's texts, with the budget copied.
    "CREATE SEQUENCE tarvena.kolejnosc_danych_swiadectw AS bigint",
    "CREATE TABLE tarvena.dane_swiadectw ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " kolejnosc bigint NOT NULL UNIQUE DEFAULT nextval('tarvena.kolejnosc_danych_swiadectw'),"
    " nr_ewidencyjny text NOT NULL, nr_dokumentu text NOT NULL, data text NOT NULL, sprawdzajacy text NOT NULL,"
    " temperatura text NOT NULL, wilgotnosc text NOT NULL, zglaszajacy text NOT NULL, wzorzec_nr text NOT NULL,"
    " wzorzec_swiadectwo text NOT NULL,"
    " u_wzorca text NOT NULL, k_wzorca text NOT NULL, rozdzielczosc text NOT NULL,"
    " roznica_temperatur text NOT NULL, roznica_wspolczynnikow text NOT NULL, regula text NOT NULL,"
    " zmienil text NOT NULL DEFAULT current_user, zmieniono timestamptz NOT NULL DEFAULT now(),"
    " wersja integer NOT NULL DEFAULT 1)",
    "CREATE INDEX dane_swiadectw_klucz ON tarvena.dane_swiadectw (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy)",
    "CREATE TRIGGER oznacz_zmiane BEFORE INSERT OR UPDATE ON tarvena.dane_swiadectw"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.oznacz_zmiane()",

    // The organisation header of the printed report: one row.
    "CREATE TABLE tarvena.naglowek_raportu ("
    " jedyny boolean PRIMARY KEY DEFAULT true CHECK (jedyny),"
    " tekst text NOT NULL,"
    " zmienil text NOT NULL DEFAULT current_user, zmieniono timestamptz NOT NULL DEFAULT now(),"
    " wersja integer NOT NULL DEFAULT 1)",
    "CREATE TRIGGER oznacz_zmiane BEFORE INSERT OR UPDATE ON tarvena.naglowek_raportu"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.oznacz_zmiane()",

    // The column line of each file as imported, never interpreted: an
    // export writes it back; without one it writes the program's own.
    "CREATE TABLE tarvena.kolumny ("
    " plik text PRIMARY KEY,"
    " linia text NOT NULL CHECK (linia !~ E'[\\r\\n]'))",
};

// Version 2: every change of the register, the checks, the texts, the
// budget, the data of certificates and the header is told, once committed,
// to every bench listening on the channel "tarvena": "TABLE OPERATION KEY",
// the key being the row's identity (a certificate text's field name; none
// for the one-row tables), or "*" for a statement of more than 100 rows,
// after which a bench reads the table anew.
#define TARVENA_POWIADOMIENIA(tabela)                                                            \
    "CREATE TRIGGER powiadom_o_wstawieniu AFTER INSERT ON tarvena." tabela                       \
    " REFERENCING NEW TABLE AS nowe FOR EACH STATEMENT EXECUTE FUNCTION tarvena.powiadom()",     \
        "CREATE TRIGGER powiadom_o_zmianie AFTER UPDATE ON tarvena." tabela                      \
        " REFERENCING NEW TABLE AS nowe FOR EACH STATEMENT EXECUTE FUNCTION tarvena.powiadom()", \
        "CREATE TRIGGER powiadom_o_usunieciu AFTER DELETE ON tarvena." tabela                    \
        " REFERENCING OLD TABLE AS stare FOR EACH STATEMENT EXECUTE FUNCTION tarvena.powiadom()"
const char* const kWersja2[] = {
    "CREATE FUNCTION tarvena.powiadom() RETURNS trigger LANGUAGE plpgsql"
    " SET search_path = pg_catalog, pg_temp AS $$"
    " DECLARE"
    "  wiersze jsonb[];"
    "  w jsonb;"
    " BEGIN"
    "  IF TG_OP = 'DELETE' THEN"
    "   SELECT array_agg(to_jsonb(r)) INTO wiersze FROM (SELECT * FROM stare LIMIT 101) r;"
    "  ELSE"
    "   SELECT array_agg(to_jsonb(r)) INTO wiersze FROM (SELECT * FROM nowe LIMIT 101) r;"
    "  END IF;"
    "  IF wiersze IS NULL THEN RETURN NULL; END IF;"
    "  IF cardinality(wiersze) > 100 THEN"
    "   PERFORM pg_notify('tarvena', concat_ws(' ', TG_TABLE_NAME, TG_OP, '*'));"
    "   RETURN NULL;"
    "  END IF;"
    "  FOREACH w IN ARRAY wiersze LOOP"
    "   PERFORM pg_notify('tarvena', concat_ws(' ', TG_TABLE_NAME, TG_OP, coalesce(w->>'id', w->>'pole')));"
    "  END LOOP;"
    "  RETURN NULL;"
    " END $$",
    TARVENA_POWIADOMIENIA("czujniki"),
    TARVENA_POWIADOMIENIA("sprawdzenia"),
    TARVENA_POWIADOMIENIA("teksty_swiadectwa"),
    TARVENA_POWIADOMIENIA("budzet"),
    TARVENA_POWIADOMIENIA("dane_swiadectw"),
    TARVENA_POWIADOMIENIA("naglowek_raportu"),
};
#undef TARVENA_POWIADOMIENIA

// Version 3: the register's state, a random value drawn anew by every
// statement that changes the register, committed with it. A bench keeps the
// register as it last read it with the state it read it at, and starts from
// that copy when the state is still the same, without reading the register
// again. Random rather than counted, so that a database restored from a
// dump never meets a copy made from a different register at an equal state.
// Set by the server alone: no role is granted more than reading it. And the
// column lines an import kept give way to the program's own as the data
// folder's do (below).
const char* const kWersja3[] = {
    "CREATE TABLE tarvena.stan_rejestru ("
    " jedyny boolean PRIMARY KEY DEFAULT true CHECK (jedyny),"
    " stan uuid NOT NULL DEFAULT gen_random_uuid())",
    "INSERT INTO tarvena.stan_rejestru DEFAULT VALUES",
    "CREATE FUNCTION tarvena.nowy_stan_rejestru() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
    " SET search_path = pg_catalog, pg_temp AS $$"
    " BEGIN"
    "  UPDATE tarvena.stan_rejestru SET stan = gen_random_uuid();"
    "  RETURN NULL;"
    " END $$",
    "REVOKE ALL ON FUNCTION tarvena.nowy_stan_rejestru() FROM PUBLIC",
    "CREATE TRIGGER nowy_stan_rejestru AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON tarvena.czujniki"
    " FOR EACH STATEMENT EXECUTE FUNCTION tarvena.nowy_stan_rejestru()",

    // A file the program rewrites whole gets the program's own column line
    // in the data folder, so the column line an import kept goes once the
    // server's rows of that file change (the checks' file keeps its own: the
    // program rewrites it line by line). Imports write the column lines last.
    "CREATE FUNCTION tarvena.kolumny_programu() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
    " SET search_path = pg_catalog, pg_temp AS $$"
    " BEGIN"
    "  DELETE FROM tarvena.kolumny WHERE plik = TG_ARGV[0];"
    "  RETURN NULL;"
    " END $$",
    "REVOKE ALL ON FUNCTION tarvena.kolumny_programu() FROM PUBLIC",
    "CREATE TRIGGER kolumny_programu AFTER INSERT OR UPDATE OR DELETE ON tarvena.czujniki"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.kolumny_programu('czujniki.tvr')",
    "CREATE TRIGGER kolumny_programu AFTER INSERT OR UPDATE OR DELETE ON tarvena.teksty_swiadectwa"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.kolumny_programu('swiadect.tvr')",
    "CREATE TRIGGER kolumny_programu AFTER INSERT OR UPDATE OR DELETE ON tarvena.budzet"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.kolumny_programu('niepewn.tvr')",
    "CREATE TRIGGER kolumny_programu AFTER INSERT OR UPDATE OR DELETE ON tarvena.dane_swiadectw"
    " FOR EACH ROW EXECUTE FUNCTION tarvena.kolumny_programu('danesw.tvr')",
};

// Version 4: the budget's model and the expanded uncertainties of the force
// and the indications with their coverage factors, in the budget and in the
// copy each check's certificate data keep, with the number of readings of
// the scatter of indications. NULL in all of them is a budget or a line of
// the older form (six fields of the budget, no number of readings), which an
// export gives back so; an empty text is a component not given.
const char* const kWersja4[] = {
    "ALTER TABLE tarvena.budzet"
    " ADD COLUMN model text, ADD COLUMN u_nacisku text, ADD COLUMN k_nacisku text,"
    " ADD COLUMN u_wskazan text, ADD COLUMN k_wskazan text,"
    " ADD CONSTRAINT nowe_pola_budzetu_w_wierszu CHECK (concat_ws('', model, u_nacisku, k_nacisku, u_wskazan,"
    "  k_wskazan) !~ E'[;\\r\\n]'),"
    " ADD CONSTRAINT budzet_caly_albo_bez_modelu CHECK (num_nulls(model, u_nacisku, k_nacisku, u_wskazan,"
    "  k_wskazan) IN (0, 5))",
    "ALTER TABLE tarvena.dane_swiadectw"
    " ADD COLUMN model text, ADD COLUMN u_nacisku text, ADD COLUMN k_nacisku text,"
    " ADD COLUMN u_wskazan text, ADD COLUMN k_wskazan text, ADD COLUMN liczba_odczytow_rozrzutu text,"
    " ADD CONSTRAINT dane_cale_albo_bez_modelu CHECK (num_nulls(model, u_nacisku, k_nacisku, u_wskazan,"
    "  k_wskazan, liczba_odczytow_rozrzutu) IN (0, 6))",
};

struct Krok {
    int doWersji;
    const char* const* polecenia;
    size_t liczba;
};
// Step k takes the schema from version k - 1 to k; a later version adds its
// step here and never changes an earlier one.
const Krok kKroki[] = {
    {1, kWersja1, std::size(kWersja1)},
    {2, kWersja2, std::size(kWersja2)},
    {3, kWersja3, std::size(kWersja3)},
    {4, kWersja4, std::size(kWersja4)},
};
static_assert(std::size(kKroki) == kWersjaSchematu);

// The rights of the two roles, set anew by every init: everything is taken
// back first, so the grants are exactly these whatever was there. Each is
// given from the version whose columns it names.
struct Uprawnienie {
    int odWersji;
    const char* polecenie;
};
const Uprawnienie kUprawnienia[] = {
    {1, "REVOKE ALL ON ALL TABLES IN SCHEMA tarvena FROM tarvena_operator, tarvena_kierownik"},
    {1, "REVOKE ALL ON ALL SEQUENCES IN SCHEMA tarvena FROM tarvena_operator, tarvena_kierownik"},
    {1, "REVOKE ALL ON SCHEMA tarvena FROM PUBLIC"},
    {1, "GRANT USAGE ON SCHEMA tarvena TO tarvena_operator, tarvena_kierownik"},
    {1, "GRANT SELECT ON ALL TABLES IN SCHEMA tarvena TO tarvena_operator"},
    // The operator stores a check, in the storage order of the server.
    {1,
     "GRANT INSERT (uuid, czujnik, nr_dokumentu, data, sprawdzajacy, odchylki, nacisk_max, rozrzut_nacisku,"
     " histereza_nacisku, zmiana_wskazan, rozrzut_wskazan, histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr,"
     " blad_05_obr, blad_01_obr) ON tarvena.sprawdzenia TO tarvena_operator"},
    {1, "GRANT USAGE ON SEQUENCE tarvena.kolejnosc_sprawdzen TO tarvena_operator"},
    // ... and saves the data of its certificate, replacing what it held.
    {1,
     "GRANT INSERT (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy, temperatura, wilgotnosc, zglaszajacy,"
     " wzorzec_nr, wzorzec_swiadectwo, u_wzorca, k_wzorca, rozdzielczosc, roznica_temperatur,"
     " roznica_wspolczynnikow, regula),"
     " UPDATE (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy, temperatura, wilgotnosc, zglaszajacy,"
     " wzorzec_nr, wzorzec_swiadectwo, u_wzorca, k_wzorca, rozdzielczosc, roznica_temperatur,"
     " roznica_wspolczynnikow, regula) ON tarvena.dane_swiadectw TO tarvena_operator"},
    {4,
     "GRANT INSERT (model, u_nacisku, k_nacisku, u_wskazan, k_wskazan, liczba_odczytow_rozrzutu),"
     " UPDATE (model, u_nacisku, k_nacisku, u_wskazan, k_wskazan, liczba_odczytow_rozrzutu)"
     " ON tarvena.dane_swiadectw TO tarvena_operator"},
    {1, "GRANT USAGE ON SEQUENCE tarvena.kolejnosc_danych_swiadectw TO tarvena_operator"},
    // The manager has all that, and changes the register and the lab's
    // texts, and deletes.
    {1, "GRANT tarvena_operator TO tarvena_kierownik"},
    {1, "GRANT INSERT, UPDATE, DELETE ON tarvena.czujniki TO tarvena_kierownik"},
    {1, "GRANT USAGE ON SEQUENCE tarvena.kolejnosc_czujnikow TO tarvena_kierownik"},
    {1, "GRANT DELETE ON tarvena.sprawdzenia, tarvena.dane_swiadectw TO tarvena_kierownik"},
    {1,
     "GRANT INSERT, UPDATE, DELETE ON tarvena.teksty_swiadectwa, tarvena.budzet, tarvena.naglowek_raportu"
     " TO tarvena_kierownik"},
};

// A statement without values (the names in it are the program's own).
bool wykonaj(QSqlDatabase& db, const QString& polecenie, QString& blad) {
    QSqlQuery q(db);
    if (q.exec(polecenie)) return true;
    blad = slowaSerwera(q.lastError());
    return false;
}

bool wycofaj(QSqlDatabase& db) { return db.rollback(); }

// Serialises inits and upgrades of one database, which run at the start of
// every bench: the second waits for the first and then finds nothing to do.
bool zablokujSchemat(QSqlDatabase& db, QString& blad) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"));
    q.addBindValue(QStringLiteral("tarvena.schemat"));
    if (q.exec()) return true;
    blad = slowaSerwera(q.lastError());
    return false;
}

bool kodowanieUtf8(QSqlDatabase& db, QString& kodowanie, QString& blad) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = "
                               "current_database()")) ||
        !q.next()) {
        blad = slowaSerwera(q.lastError());
        return false;
    }
    kodowanie = q.value(0).toString();
    return true;
}

bool rolaIstnieje(QSqlDatabase& db, const char* rola, bool& jest, QString& blad) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"));
    q.addBindValue(QLatin1String(rola));
    if (!q.exec()) {
        blad = slowaSerwera(q.lastError());
        return false;
    }
    jest = q.next();
    return true;
}

// Takes the schema up to `doWersji`, within the caller's transaction.
bool uaktualnij(QSqlDatabase& db, int& wersja, int doWersji, QString& blad) {
    for (const Krok& krok : kKroki) {
        if (krok.doWersji <= wersja || krok.doWersji > doWersji) continue;
        for (size_t i = 0; i < krok.liczba; ++i)
            if (!wykonaj(db, QString::fromUtf8(krok.polecenia[i]), blad)) {
                blad = QStringLiteral("Nie można uaktualnić schematu bazy do wersji %1 (%2).")
                           .arg(krok.doWersji)
                           .arg(blad);
                return false;
            }
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE tarvena.wersja_schematu SET wersja = ?"));
        q.addBindValue(krok.doWersji);
        if (!q.exec()) {
            blad = slowaSerwera(q.lastError());
            return false;
        }
        wersja = krok.doWersji;
    }
    return true;
}

QString zaNowy(int wersja) {
    return QStringLiteral(
               "Schemat bazy na serwerze jest w wersji %1, nowszej niż ta, którą zna ten program (%2): "
               "zainstaluj nowszą wersję programu Tarvena.")
        .arg(wersja)
        .arg(kWersjaSchematu);
}

}  // namespace

bool czytajWersjeSchematu(QSqlDatabase& db, int& wersja, QString& blad) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('tarvena.wersja_schematu') IS NOT NULL")) || !q.next()) {
        blad = QStringLiteral("Nie można odczytać wersji schematu bazy (%1).").arg(slowaSerwera(q.lastError()));
        return false;
    }
    if (!q.value(0).toBool()) {
        wersja = 0;
        return true;
    }
    if (!q.exec(QStringLiteral("SELECT wersja FROM tarvena.wersja_schematu")) || !q.next()) {
        blad = QStringLiteral("Nie można odczytać wersji schematu bazy (%1).").arg(slowaSerwera(q.lastError()));
        return false;
    }
    wersja = q.value(0).toInt();
    return true;
}

bool przygotujSchemat(QSqlDatabase& db, WynikInit& wynik, QString& blad) {
    return przygotujSchematWWersji(db, kWersjaSchematu, wynik, blad);
}

bool przygotujSchematWWersji(QSqlDatabase& db, int doWersji, WynikInit& wynik, QString& blad) {
    QString kodowanie;
    if (!kodowanieUtf8(db, kodowanie, blad)) {
        blad = QStringLiteral("Nie można odczytać kodowania bazy (%1).").arg(blad);
        return false;
    }
    // Polish letters and every character of the data files need it.
    if (kodowanie != QLatin1String("UTF8")) {
        blad = QStringLiteral(
                   "Baza danych ma kodowanie %1, a program wymaga UTF8: utwórz ją na nowo poleceniem "
                   "createdb -E UTF8 -T template0 NAZWA.")
                   .arg(kodowanie);
        return false;
    }
    if (!db.transaction()) {
        blad = slowaSerwera(db.lastError());
        return false;
    }
    const auto porzuc = [&](const QString& powod) {
        blad = powod;
        wycofaj(db);
        return false;
    };
    QString powod;
    // A grant that is there already is no news.
    if (!wykonaj(db, QStringLiteral("SET LOCAL client_min_messages = warning"), powod)) return porzuc(powod);
    if (!zablokujSchemat(db, powod)) return porzuc(powod);
    int wersja = 0;
    if (!czytajWersjeSchematu(db, wersja, powod)) return porzuc(powod);
    wynik.wersjaPrzed = wersja;
    // Only the owner may change the schema and its grants: anyone else would
    // be refused table by table.
    if (wersja > 0) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT pg_has_role(current_user, nspowner, 'USAGE'), nspowner::regrole::text "
                                   "FROM pg_namespace WHERE nspname = 'tarvena'")) ||
            !q.next())
            return porzuc(slowaSerwera(q.lastError()));
        if (!q.value(0).toBool())
            return porzuc(QStringLiteral("Schemat tarvena należy do roli %1: init uruchamia jego właściciel (lub "
                                         "administrator serwera).")
                              .arg(q.value(1).toString()));
    }
    if (wersja > kWersjaSchematu) return porzuc(zaNowy(wersja));

    for (const char* rola : {kRolaOperatora, kRolaKierownika}) {
        bool jest = false;
        if (!rolaIstnieje(db, rola, jest, powod)) return porzuc(powod);
        if (jest) continue;
        if (!wykonaj(db, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(QLatin1String(rola)), powod))
            return porzuc(QStringLiteral("Nie można utworzyć roli %1 (%2): init musi uruchomić użytkownik z prawem "
                                         "tworzenia ról (CREATEROLE).")
                              .arg(QLatin1String(rola), powod));
        wynik.utworzoneRole << QLatin1String(rola);
    }
    if (!uaktualnij(db, wersja, doWersji, powod)) return porzuc(powod);
    for (const Uprawnienie& u : kUprawnienia)
        if (u.odWersji <= wersja && !wykonaj(db, QString::fromUtf8(u.polecenie), powod))
            return porzuc(QStringLiteral("Nie można nadać uprawnień rolom programu (%1).").arg(powod));
    if (!db.commit()) return porzuc(slowaSerwera(db.lastError()));
    wynik.wersjaPo = wersja;
    return true;
}

bool uzgodnijSchemat(QSqlDatabase& db, QString& blad) {
    int wersja = 0;
    if (!czytajWersjeSchematu(db, wersja, blad)) return false;
    if (wersja == kWersjaSchematu) return true;
    if (wersja == 0) {
        blad = QStringLiteral(
            "Baza danych nie zawiera schematu programu Tarvena: najpierw uruchom "
            "\"tarvena-serwer init\".");
        return false;
    }
    if (wersja > kWersjaSchematu) {
        blad = zaNowy(wersja);
        return false;
    }
    WynikInit wynik;
    QString powod;
    if (!przygotujSchemat(db, wynik, powod)) {
        blad = QStringLiteral(
                   "Schemat bazy jest w starszej wersji %1 i nie można go uaktualnić (%2). Uaktualnia go "
                   "\"tarvena-serwer init\" uruchomione przez właściciela bazy.")
                   .arg(wersja)
                   .arg(powod);
        return false;
    }
    return true;
}

}  // namespace serwer
