#pragma once
// The bytes of a register (czujniki.tvr) a test starts from, written as the
// program writes it.

#include <QByteArray>
#include <QList>

// The fields after a gauge's registration number: a 10 mm gauge of 0,01 mm
// with every requirement in force but the last three.
inline constexpr char kPlainGaugeFields[] =
    "Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";

// Gauges with these registration numbers and ids 0, 1, ..., each with `fields`.
inline QByteArray registerFile(const QList<QByteArray>& numbers, const QByteArray& fields = kPlainGaugeFields) {
    QByteArray out =
        "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
        "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;";
    for (int i = 0; i < numbers.size(); ++i) out += "\r\n" + QByteArray::number(i) + ";" + numbers[i] + ";" + fields;
    return out;
}
