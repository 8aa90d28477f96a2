#pragma once
// A whole check as the operator runs it on a Desktop, by keys and clicks on
// the windows as their forms lay them out: the gauge found by its number,
// "Sprawdź czujnik", the deviations point by point with the hint at the turn
// answered, the check parameters typed and the check saved. The program runs
// as Linux builds it or under Wine; only the waits differ.
//
//     WholeCheck sprawdzenie;
//     sprawdzenie.deviations = {"0", "1", "2", "0", "1", "2"};
//     const QString blad = runWholeCheck(pulpit, glowne, sprawdzenie);
//     ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();

#include "support/Desktop.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

struct WholeCheck {
    // Typed into the main window's search box.
    QString gauge = QStringLiteral("A-1");
    // In the order measured, upward then downward. An empty entry is a
    // point the head gives: `fromHead` sends its frame and returns once the
    // measurement dialog has had the time to take it.
    QStringList deviations;
    std::function<bool()> fromHead;
    // The hint "Porada" on the turn shows after this many points.
    int turnAfter = 3;
    // Without a head the measurement dialog first says so ("Uwaga").
    bool noHead = false;
    // The five parameters, then the document's number; the checker last.
    QStringList parameters = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                              QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("K/9")};
    QString checker = QStringLiteral("Ola");
    // How long a window just shown needs before keys reach it: Wine gives
    // it the focus some time after it maps it.
    int settleMs = 0;
    // How long a window may take to show, and the saved parameters dialog to go.
    int windowTimeoutMs = 10000;
    // Called with the measurement dialog once it has settled (a screenshot).
    std::function<void()> measuring;
};

// Empty once the check is saved (its parameters dialog gone); else what went wrong.
inline QString runWholeCheck(const Desktop& pulpit, const QString& glowne, const WholeCheck& c) {
    const auto okno = [&](const QString& tytul) {
        return pulpit.waitForWindow(QLatin1Char('^') + tytul + QLatin1Char('$'), c.windowTimeoutMs);
    };
    const auto ustal = [&] {
        if (c.settleMs > 0) QThread::msleep(c.settleMs);
    };
    const auto brak = [&](const QString& tytul) {
        return QStringLiteral("no window \"%1\"; on the desktop: %2")
            .arg(tytul, pulpit.windows(QStringLiteral(".")).join(QLatin1Char(' ')));
    };

    if (!pulpit.click(glowne, 160, 14) || !pulpit.type(glowne, c.gauge) ||
        !pulpit.key(glowne, QStringLiteral("Return")))
        return QStringLiteral("the gauge was not searched for");
    if (!pulpit.click(glowne, 575, 180)) return QStringLiteral("\"Sprawdź czujnik\" was not clicked");
    if (c.noHead) {
        const QString uwaga = okno(QStringLiteral("Uwaga"));
        if (uwaga.isEmpty()) return brak(QStringLiteral("Uwaga"));
        ustal();
        if (!pulpit.key(uwaga, QStringLiteral("Return"))) return QStringLiteral("\"Uwaga\" was not answered");
    }
    const QString sprawdzenie = okno(QStringLiteral("Sprawdzenie"));
    if (sprawdzenie.isEmpty()) return brak(QStringLiteral("Sprawdzenie"));
    ustal();
    if (c.measuring) c.measuring();
    for (int i = 0; i < c.deviations.size(); ++i) {
        const QString& odchylka = c.deviations[i];
        if (odchylka.isEmpty()) {
            if (!c.fromHead || !c.fromHead()) return QStringLiteral("point %1: no frame from the head").arg(i + 1);
        } else if (!pulpit.type(sprawdzenie, odchylka) || !pulpit.key(sprawdzenie, QStringLiteral("Return"))) {
            return QStringLiteral("point %1 was not typed").arg(i + 1);
        }
        if (i + 1 == c.turnAfter) {
            const QString porada = okno(QStringLiteral("Porada"));
            if (porada.isEmpty()) return brak(QStringLiteral("Porada"));
            ustal();
            if (!pulpit.key(porada, QStringLiteral("Return"))) return QStringLiteral("\"Porada\" was not answered");
            ustal();
        }
    }
    const QString parametry = okno(QStringLiteral("Podaj wartości parametrów"));
    if (parametry.isEmpty()) return brak(QStringLiteral("Podaj wartości parametrów"));
    ustal();
    for (const QString& tekst : c.parameters)
        if (!pulpit.type(parametry, tekst) || !pulpit.key(parametry, QStringLiteral("Tab")))
            return QStringLiteral("the parameter %1 was not typed").arg(tekst);
    if (!pulpit.type(parametry, c.checker)) return QStringLiteral("the checker was not typed");
    if (!pulpit.click(parametry, 152, 260)) return QStringLiteral("\"Zapisz sprawdzenie\" was not clicked");
    if (!pulpit.waitForNoWindow(QStringLiteral("^Podaj wartości parametrów$"), c.windowTimeoutMs))
        return QStringLiteral("the check parameters dialog stayed open");
    return QString();
}
