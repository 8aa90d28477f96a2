#pragma once
// Waiting for what the program does on its own (a notice from the server, a
// head's reading, a timer) with its events handled meanwhile.

#include <QElapsedTimer>
#include <QTest>

#include <functional>

// True once `warunek` holds; false when it still does not after `ms`.
inline bool czekajAz(const std::function<bool()>& warunek, int ms) {
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}
