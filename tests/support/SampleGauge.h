#pragma once
// Gauges for tests: a plain 0-10 mm one, and one whose every field holds a
// different text, so that a field put in the wrong place (line, list column,
// dialog control) shows.

#include "register/BazaCzujnikow.h"

// Its fields in file order, each followed by ";".
inline constexpr char kDistinctFields[] =
    "nr;prod;cal;zak;dz;zno;kr;ko;h;bpz;b2;b1;b05;b01;rw;zw;no;nd;hn;rn;10101010101;";

inline czujnikRecord gaugeWithDistinctFields() {
    czujnikRecord c;
    c.nrEwidencyjny = "nr";
    c.producent = "prod";
    c.jednostka = "cal";
    c.zakres = "zak";
    c.dzialka = "dz";
    c.zakresNaObrot = "zno";
    c.krok = "kr";
    c.krokObroty = "ko";
    c.histereza = "h";
    c.bladPelnyZakres = "bpz";
    c.blad2Obr = "b2";
    c.blad1Obr = "b1";
    c.blad05Obr = "b05";
    c.blad01Obr = "b01";
    c.rozrzutWskazan = "rw";
    c.zmianaWskazan = "zw";
    c.naciskOd = "no";
    c.naciskDo = "nd";
    c.histerezaNacisku = "hn";
    c.rozrzutNacisku = "rn";
    c.czekboksy = "10101010101";
    return c;
}

// A 0-10 mm gauge, division 0,01, step 0,1, with requirements that a sound
// gauge meets and the first eight of them in force.
inline czujnikRecord plainGauge(const QString& nr = QStringLiteral("CZ-1")) {
    czujnikRecord c;
    c.nrEwidencyjny = nr;
    c.producent = "Fabryka";
    c.jednostka = "mm";
    c.zakres = "10";
    c.dzialka = "0,01";
    c.zakresNaObrot = "1";
    c.krok = "0,1";
    c.krokObroty = "0,1";
    c.histereza = "3";
    c.bladPelnyZakres = "20";
    c.blad2Obr = "15";
    c.blad1Obr = "12";
    c.blad05Obr = "10";
    c.blad01Obr = "5";
    c.rozrzutWskazan = "3";
    c.zmianaWskazan = "5";
    c.naciskOd = "0,4";
    c.naciskDo = "1,5";
    c.histerezaNacisku = "0,6";
    c.rozrzutNacisku = "0,7";
    c.czekboksy = "11111111000";
    return c;
}
