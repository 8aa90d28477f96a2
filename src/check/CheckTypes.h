#pragma once
// The current check as the main window holds it.

#include <QString>

#include <array>
#include <vector>

// Deviation series: the upward run, then the downward run in the order measured.
// Every element is a whole number of micrometres (mm) or 0,00001 in (cal).
using TOdchylki = std::vector<double>;

// Hysteresis, error over the full range, errors over 2, 1, 0.5 and 0.1 revolutions.
using TWyniki = std::array<int, 6>;

// Maximum force, scatter of force, hysteresis of force, change of indication
// under a side force, scatter of indications; "-" where not measured.
using TParametry = std::array<QString, 5>;
