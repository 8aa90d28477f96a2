#include "reports/NaglowekRaportu.h"

#include <gtest/gtest.h>

namespace {

TEST(NaglowekRaportu, APolishHeaderComesBackAsTyped) {
    const QString naglowek = QStringLiteral("Laboratorium Pomiarów Długości, ul. Źródlana 5, Łódź");
    const QByteArray linia = reports::zaszyfrujNaglowek(naglowek);
    ASSERT_FALSE(linia.isEmpty());
    EXPECT_FALSE(linia.contains('\0') || linia.contains('\n') || linia.contains('\r'));
    EXPECT_EQ(reports::odszyfrujNaglowek(linia), naglowek);
}

TEST(NaglowekRaportu, AHeaderThatCannotBeStoredIsRefused) {
    // Characters Windows-1250 lacks, and the key byte itself, which would scramble to zero.
    for (const char* tekst : {"Laboratorium Ø", "½ etatu", "計測", "a\x1F"})
        EXPECT_TRUE(reports::zaszyfrujNaglowek(QString::fromUtf8(tekst)).isEmpty()) << tekst;
}

}  // namespace
