/*
 * Checks the report header scrambling directly and through the command-line tool.
 * zaszyfrujNaglowek turns a header text into one byte line, and odszyfrujNaglowek must give the
 * same text back; an empty result means the text cannot be stored. uruchomNarzedzie runs the tool
 * as a child process and collects its exit code, standard output and error output. The tool tests
 * then either decode that output with odszyfrujNaglowek or compare it with the usage text.
 */
#include "reports/NaglowekRaportu.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Polish letters must survive the round trip, and the scrambled bytes may hold no NUL, LF or CR,
// so the result can stand as a single line.
TEST(NaglowekRaportu, APolishHeaderComesBackAsTyped) {
    const QString naglowek = QStringLiteral("Laboratorium Pomiarów Długości, ul. Źródlana 5, Łódź");
    const QByteArray linia = reports::zaszyfrujNaglowek(naglowek);
    ASSERT_FALSE(linia.isEmpty());
    EXPECT_FALSE(linia.contains('\0') || linia.contains('\n') || linia.contains('\r'));
    EXPECT_EQ(reports::odszyfrujNaglowek(linia), naglowek);
}

// An empty array is how the scrambler refuses; each sample is streamed into the failure message so
// the offending text is named.
TEST(NaglowekRaportu, AHeaderThatCannotBeStoredIsRefused) {
    // Characters Windows-1250 lacks, and the key byte itself, which would scramble to zero.
    for (const char* tekst : {"Laboratorium Ø", "½ etatu", "計測", "a\x1F"})
        EXPECT_TRUE(reports::zaszyfrujNaglowek(QString::fromUtf8(tekst)).isEmpty()) << tekst;
}

struct Wynik {
    int kod;
    QByteArray wyjscie, bledy;
};

// A run that takes over 10 seconds or ends abnormally reports code -1, so a hang or crash fails
// the exit-code checks instead of passing them.
Wynik uruchomNarzedzie(const QStringList& argumenty) {
    QProcess p;
    p.start(QStringLiteral(TARVENA_NAGLOWEK), argumenty);
    if (!p.waitForFinished(10000)) return {-1, {}, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

TEST(NaglowekTool, AskedForHelpItSaysHowToUseItInsteadOfScramblingTheOption) {
    for (const char* pomoc : {"--help", "-h"}) {
        const Wynik w = uruchomNarzedzie({QString::fromLatin1(pomoc)});
        EXPECT_EQ(w.kod, 0) << pomoc;
        EXPECT_TRUE(w.wyjscie.startsWith("Użycie: tarvena-naglowek")) << w.wyjscie.toStdString();
        EXPECT_TRUE(w.wyjscie.contains("zmienne.tvr")) << pomoc;
    }
    // The expected code is 0 for a header written and 2 for a usage error: an unknown option, no
    // argument, or two arguments.
    const struct {
        QStringList argumenty;
        int kod;
        const char* naglowek;  // what it writes, nullptr for the usage on its error output
    } przypadki[] = {
        {{"Laboratorium, ul. Długa 1"}, 0, "Laboratorium, ul. Długa 1"},
        {{"--", "--help"}, 0, "--help"},  // after "--" a text is the header, whatever it starts with
        {{"--wersja"}, 2, nullptr},
        {{}, 2, nullptr},
        {{"a", "b"}, 2, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.argumenty.join(' ').toStdString());
        const Wynik w = uruchomNarzedzie(p.argumenty);
        EXPECT_EQ(w.kod, p.kod);
        // The tool's output is the scrambled header followed by CR LF; chopped(2) removes those
        // two bytes before decoding.
        if (p.naglowek) {
            ASSERT_TRUE(w.wyjscie.endsWith("\r\n"));
            EXPECT_EQ(reports::odszyfrujNaglowek(w.wyjscie.chopped(2)), QString::fromUtf8(p.naglowek));
        } else {
            // On a usage error nothing may reach standard output; the usage text goes to the error
            // output instead.
            EXPECT_TRUE(w.wyjscie.isEmpty());
            EXPECT_TRUE(w.bledy.startsWith("Użycie: tarvena-naglowek")) << w.bledy.toStdString();
        }
    }
}

}  // namespace
