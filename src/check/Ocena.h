#pragma once
// The verdict: does the check on show meet the requirements of its gauge?

#include "check/CheckTypes.h"
#include "register/BazaCzujnikow.h"

// True when every requirement that the gauge's czekboksy enables (character k
// exactly "1" for requirement k) is met; a figure or parameter equal to its
// requirement meets it, and requirement 9 is the force window, both bounds
// included. Every enabled requirement is converted and compared, none that is
// not. Throws platform::EConvertError for a text of an enabled requirement or
// parameter that is not a number (requirements 1 to 6 must be whole), and
// platform::ERangeError for a czekboksy shorter than the character it needs.
bool spelniaWymagania(const czujnikRecord& czujnik, const TWyniki& wyniki, const TParametry& parametry);
