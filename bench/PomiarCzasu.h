#pragma once
// What the display benchmarks share: the two checks they compare and the
// timing of one phase.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// A short check (0-10 mm at 0,1 mm) and a long one (0-25 mm at 0,01 mm).
struct Sprawdzenie {
    const char* nazwa;
    int punkty;
    const char* krok;  // in the gauge's unit, as typed
};
inline constexpr Sprawdzenie kSprawdzenia[2] = {{"0-10 mm step 0,1 mm", 202, "0,1"},
                                                {"0-25 mm step 0,01 mm", 5002, "0,01"}};

struct Pomiar {
    double najlepszy = 1e300, mediana = 0;  // ms
};

// `przygotuj` runs untimed before every repetition.
inline Pomiar zmierz(int powtorzenia, const std::function<void()>& przygotuj, const std::function<void()>& faza) {
    std::vector<double> czasy;
    for (int i = 0; i < powtorzenia; ++i) {
        przygotuj();
        const auto t0 = std::chrono::steady_clock::now();
        faza();
        czasy.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(czasy.begin(), czasy.end());
    return {czasy.front(), czasy[czasy.size() / 2]};
}
