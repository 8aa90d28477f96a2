/*
 * Builds and runs the server statements every record kind shares. WstawianieWierszy gathers rows'
 * values into one flat list and sends them as a multi-row INSERT whenever a batch fills. The free
 * functions run a statement with positional values, wrap a command in a transaction, and turn
 * failures into Polish messages.
 */
#include "store/server/Wiersze.h"

#include "platform/Cp1250.h"
#include "platform/StoredText.h"
#include "store/server/Connection.h"

#include <QSqlError>

namespace serwer {

WstawianieWierszy::WstawianieWierszy(QSqlDatabase& db, const QString& tabela, const QStringList& kolumny,
                                     const QStringList& wartosci, int wierszyNaRaz)
    : db_(db), tabela_(tabela), kolumny_(kolumny), naRaz_(wierszyNaRaz) {
    // With wartosci {"?", "?::integer[]"}, the row text is "(?, ?::integer[])". Every row of a
    // statement repeats it.
    wiersz_ = QLatin1Char('(') + wartosci.join(QLatin1String(", ")) + QLatin1Char(')');
}

WstawianieWierszy::~WstawianieWierszy() = default;

QString WstawianieWierszy::polecenie(int wierszy) const {
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabela_, kolumny_.join(QLatin1String(", ")));
    sql.reserve(sql.size() + wierszy * (wiersz_.size() + 2));
    for (int i = 0; i < wierszy; ++i) {
        if (i > 0) sql += QLatin1String(", ");
        sql += wiersz_;
    }
    return sql;
}

bool WstawianieWierszy::wyslij(int wierszy, QString& blad) {
    if (wierszy == 0) return true;
    QSqlQuery krotsza(db_);
    QSqlQuery* q = &krotsza;
    // dodaj sends as soon as naRaz_ rows wait, so a shorter count comes only from zakoncz. That
    // shorter statement is prepared once, on a local query.
    if (wierszy == naRaz_) {
        if (!pelna_) {
            pelna_ = std::make_unique<QSqlQuery>(db_);
            if (!pelna_->prepare(polecenie(wierszy))) {
                blad = slowaSerwera(pelna_->lastError());
                // The query is dropped after a failed prepare, so the next full batch prepares it
                // again.
                pelna_.reset();
                return false;
            }
        }
        q = pelna_.get();
    } else if (!krotsza.prepare(polecenie(wierszy))) {
        blad = slowaSerwera(krotsza.lastError());
        return false;
    }
    // All waiting rows' values fill one run of positions. With two columns, the third row's values
    // take positions 4 and 5.
    for (int i = 0; i < czekajace_.size(); ++i) q->bindValue(i, czekajace_[i]);
    if (!q->exec()) {
        blad = slowaSerwera(q->lastError());
        // On failure the waiting rows stay queued and wstawione_ does not grow.
        return false;
    }
    wstawione_ += wierszy;
    czekajace_.clear();
    wierszeCzekajace_ = 0;
    return true;
}

bool WstawianieWierszy::dodaj(const QVariantList& wiersz, QString& blad) {
    czekajace_ += wiersz;
    if (++wierszeCzekajace_ < naRaz_) return true;
    return wyslij(wierszeCzekajace_, blad);
}

bool WstawianieWierszy::zakoncz(QString& blad) { return wyslij(wierszeCzekajace_, blad); }

bool wykonaj(QSqlQuery& q, const QString& sql, const QVariantList& wartosci, QString& blad) {
    // The server prepares only statements that take values (LOCK or SET take none).
    if (wartosci.isEmpty()) {
        if (q.exec(sql)) return true;
        blad = slowaSerwera(q.lastError());
        return false;
    }
    if (!q.prepare(sql)) {
        blad = slowaSerwera(q.lastError());
        return false;
    }
    for (int i = 0; i < wartosci.size(); ++i) q.bindValue(i, wartosci[i]);
    if (q.exec()) return true;
    blad = slowaSerwera(q.lastError());
    return false;
}

QSqlQuery zapytanieWprzod(QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    return q;
}

bool przeczytanoDoKonca(const QSqlQuery& q, QString& blad) {
    if (!q.lastError().isValid()) return true;
    blad = slowaSerwera(q.lastError());
    return false;
}

QString odmowaKierownika(const QSqlQuery& q, const QString& blad, const QString& co) {
    // 42501 is the SQLSTATE for insufficient privilege.
    if (q.lastError().nativeErrorCode() != QLatin1String("42501")) return blad;
    return QStringLiteral("%1 zmienia tylko kierownik laboratorium: serwer odmówił (%2).").arg(co, blad);
}

QString niedoZapisu(const QString& tekst, const QString& gdzie, bool zakodowany) {
    QString czesc;
    if (!zakodowany)
        czesc = platform::unstorablePart(tekst);
    else if (const QString znak = platform::firstCharacterOutsideCp1250(tekst); !znak.isEmpty())
        czesc = QStringLiteral("znak \"%1\"").arg(znak);
    if (czesc.isEmpty()) return QString();
    return QStringLiteral("%1 zawiera %2, którego nie można zapisać w pliku danych; nic nie zapisano.")
        .arg(gdzie, czesc);
}

bool zacznijPolecenie(QSqlDatabase& db, QString& blad) {
    if (db.transaction()) return true;
    blad = slowaSerwera(db.lastError());
    return false;
}

bool porzucPolecenie(QSqlDatabase& db, QString& blad, const QString& powod) {
    // blad is set before the rollback, and the rollback's own outcome does not change it.
    blad = powod;
    db.rollback();
    return false;
}

bool zatwierdzPolecenie(QSqlDatabase& db, QString& blad) {
    if (db.commit()) return true;
    // A failed commit still gets a rollback, and blad carries the commit's error.
    return porzucPolecenie(db, blad, slowaSerwera(db.lastError()));
}

}  // namespace serwer
