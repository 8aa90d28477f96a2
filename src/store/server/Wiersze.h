#pragma once
// What every kind of record on the server shares: rows inserted many to a
// statement with every value bound, and a statement's failure in Polish.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace serwer {

// Rows of one table, sent many to a statement: a prepared INSERT of
// `wierszyNaRaz` rows is reused for every full batch, a shorter one ends.
class WstawianieWierszy {
public:
    // `wartosci` are the column's value expressions, "?" for a bound value
    // or, say, "?::integer[]"; one for each column.
    WstawianieWierszy(QSqlDatabase& db, const QString& tabela, const QStringList& kolumny, const QStringList& wartosci,
                      int wierszyNaRaz);
    ~WstawianieWierszy();
    // One row's values, in the order of the columns. False with the
    // server's words when a batch sent with it failed.
    bool dodaj(const QVariantList& wiersz, QString& blad);
    // Sends what is left.
    bool zakoncz(QString& blad);
    qint64 wstawione() const { return wstawione_; }

private:
    bool wyslij(int wierszy, QString& blad);
    QString polecenie(int wierszy) const;

    QSqlDatabase db_;
    QString tabela_;
    QStringList kolumny_;
    QString wiersz_;  // "(?, ?, ...)"
    int naRaz_;
    QVariantList czekajace_;
    int wierszeCzekajace_ = 0;
    std::unique_ptr<QSqlQuery> pelna_;  // the statement of a full batch, once prepared
    qint64 wstawione_ = 0;
};

// A text as a value to bind: an empty one is an empty text, never NULL
// (Qt's SQL module binds a null QString as NULL).
inline QVariant tekst(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }
// NULL in a text column, bound as such: a field an older form of a file lacks.
inline QVariant brakWartosci() { return QVariant(QMetaType::fromType<QString>()); }

// Prepares `sql`, binds `wartosci` in order and runs it; false with the
// server's words.
bool wykonaj(QSqlQuery& q, const QString& sql, const QVariantList& wartosci, QString& blad);

// A query whose rows are read once, forward, as they come.
QSqlQuery zapytanieWprzod(QSqlDatabase& db);

// One command's transaction: begun, ended with its failure (nothing of it
// stays, `blad` becomes `powod`; always false), or committed (false with
// the server's words, nothing stored).
bool zacznijPolecenie(QSqlDatabase& db, QString& blad);
bool porzucPolecenie(QSqlDatabase& db, QString& blad, const QString& powod);
bool zatwierdzPolecenie(QSqlDatabase& db, QString& blad);

// `blad` of a statement the server refused for the person's role: "<co>
// zmienia tylko kierownik laboratorium: serwer odmówił (...)."; any other
// failure as it was.
QString odmowaKierownika(const QSqlQuery& q, const QString& blad, const QString& co);

// A text the data files cannot hold, named: empty when it can be stored,
// else "<gdzie> zawiera <what>, którego nie można zapisać w pliku danych;
// nic nie zapisano." (`zakodowany`: a text stored escaped, in which only a
// letter of another code page can be lost).
QString niedoZapisu(const QString& tekst, const QString& gdzie, bool zakodowany = false);

// After the last next(): false with the server's words when the rows ended
// with a failure (a connection lost on the way) rather than at their end.
bool przeczytanoDoKonca(const QSqlQuery& q, QString& blad);

}  // namespace serwer
