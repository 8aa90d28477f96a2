#pragma once
// The number of measuring points of a check and the six error figures of a
// deviation series. Pure computation: nothing is shown and no file is touched.
// The check procedure and the re-saving of an edited table both use exactly
// these functions.

#include "check/CheckTypes.h"

#include <QString>

// Largest number of measuring points a gauge may ask for. Real gauges stay far
// below it (range 50 with step 0,001 gives 100 002); above it the gauge data
// are taken for a typing error rather than sizing a series of that length.
inline constexpr int kMaksLiczbaPunktow = 1000000;

// x rounded up to a whole number, for an x of zero or above: a quotient of
// gauge values that lands within a tiny relative distance of a whole number
// counts as that number, so binary floating-point noise never adds a point,
// a column or a revolution. The series of a check and its table are sized by
// this one rule.
double ZaokraglijWGore(double x);

// Throws platform::Exception with `komunikat` for the operator unless
// `wartosc` is above zero and finite.
void WymagajDodatniej(double wartosc, const QString& komunikat);
// The step and the range per revolution, which the point count, the span
// errors and the table all divide by, refused with the same messages.
void SprawdzKrok(double krok);
void SprawdzZakresNaObrot(double zakresNaObrot);

// Number of measuring points of a check, both runs together: range / step * 2
// + 2 rounded up to a whole number. A quotient that lands within a tiny
// relative distance of a whole number counts as that number, so binary
// floating-point noise never adds a point.
// The texts are gauge fields with a decimal comma, converted in the order
// range, step: a text that is not a number throws platform::EConvertError.
// A step of zero or below, a negative range, or more than kMaksLiczbaPunktow
// points throws platform::Exception with a message for the operator.
int LiczbaPunktow(const QString& zakres, const QString& krok);
int LiczbaPunktow(double zakres, double krok);

// Number of steps w covered by a span of `obroty` pointer revolutions:
// zakresNaObrot / krok * obroty rounded up like the point count. The result
// is a whole number held as a double, since for a degenerate gauge it may
// exceed any series (it is then simply longer than every run). Throws
// platform::Exception when the step or the range per revolution is not
// above zero.
double KrokiOdcinka(double zakresNaObrot, double krok, double obroty);

// Computes wyniki from a series of at least two points: hysteresis, error over
// the full range, errors over 2, 1, 0.5 and 0.1 revolutions, in this order.
// Each figure is written as soon as it is finished. The step and the range per
// revolution are needed only for the span errors and are converted from text
// there (range per revolution first): when either is not a number
// (platform::EConvertError) or not above zero (platform::Exception), wyniki[0]
// and wyniki[1] already hold the new figures and wyniki[2] to wyniki[5] keep
// the old ones. A series shorter than two points throws platform::Exception
// before anything is written.
void ObliczWyniki(const TOdchylki& odchylki, const QString& krok, const QString& zakresNaObrot, TWyniki& wyniki);
void ObliczWyniki(const TOdchylki& odchylki, double krok, double zakresNaObrot, TWyniki& wyniki);
