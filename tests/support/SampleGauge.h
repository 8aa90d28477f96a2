#pragma once
// A gauge whose every field holds a different text, so that a field put in
// the wrong place (line, list column, dialog control) shows.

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
