#pragma once
// What each system's backend of the head's port (Serial.cpp, SerialWin.cpp)
// gives to the parts of Serial.h that are the same on every system.

#include "acquisition/Serial.h"

#include <functional>

// Hands every serial device the system lists to `dodaj`, with its
// description; the same device may come more than once.
void urzadzeniaSystemu(const std::function<void(const QString& sciezka, const QString& opis)>& dodaj);

// The order in which the settings dialog offers the devices.
bool wczesniejszeUrzadzenie(const UrzadzenieSzeregowe& a, const UrzadzenieSzeregowe& b);
