#pragma once
// The bytes of the data files a test of the certificate data starts from:
// the check database and danesw.tvr, written as the program writes them.

#include <QByteArray>
#include <QList>

// sprawdze.tvr holding these records, each after a line end.
inline QByteArray checkDatabase(const QList<QByteArray>& records) {
    QByteArray out =
        "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
        "Wyniki...;";
    for (const QByteArray& r : records) out += "\r\n" + r;
    return out;
}

// The certificate data of the check of gauge `nr` with this document number,
// date and checker, with a customer that holds a ";" and a line end.
inline QByteArray certificateDataLine(const QByteArray& nr, const QByteArray& document,
                                      const QByteArray& dateAndChecker) {
    return nr + ";" + document + ";" + dateAndChecker +
           ";20,1;45;Zak\xB3"
           "ad\\s \xA3\xF3"
           "d\\nul. 5;G-1;M-7;1,0;2;0,2;0,5;1,0;1;";
}

// danesw.tvr holding these lines.
inline QByteArray certificateDataFile(const QList<QByteArray>& lines) {
    QByteArray out =
        "[Dane swiadectw]\r\nNr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;"
        "Zglaszajacy;Wzorzec_nr_fabr;Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;"
        "Roznica_temperatur_C;Roznica_wspolczynnikow_1e-6_K;Regula;\r\n";
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}
