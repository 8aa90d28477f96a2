#pragma once
// The deviation series the benchmarks show and print.

#include "check/CheckTypes.h"

#include <cmath>

// A plausible check: a slow wave of a few micrometres, the downward run a
// little below the upward one.
inline TOdchylki seria(int n) {
    TOdchylki o(n);
    const int m = n / 2;
    for (int i = 0; i < m; ++i) {
        const double fala = std::round(6 * std::sin(i * 0.05) + 2 * std::sin(i * 0.7));
        o[i] = fala;
        o[n - 1 - i] = fala - 2 - (i % 7 == 3);
    }
    return o;
}
