// A Windows bench on this machine's test server: the Windows test program
// (test_serwer_windows.exe) run under Wine reaches the server over TCP with
// sslmode=verify-full and the server's CA, makes the schema and stores a
// check, which is then on the server as it was sent; with another CA, or
// under a name its certificate does not bear, it is refused. Runs when TARVENA_WINDOWS_SERWER names that program in a
// copy of the Windows program's folder and WINEPREFIX its Wine prefix, as tools/build-windows.sh --test sets them;
// skipped otherwise.

#include "SerwerTestowy.h"
#include "support/WinePath.h"

#include <QFileInfo>

namespace {

class SerwerZWine : public NaSerwerze {
protected:
    void SetUp() override {
        program_ = qEnvironmentVariable("TARVENA_WINDOWS_SERWER");
        if (program_.isEmpty() || qEnvironmentVariableIsEmpty("WINEPREFIX"))
            GTEST_SKIP() << "no Windows build to try (TARVENA_WINDOWS_SERWER, WINEPREFIX)";
        ASSERT_TRUE(QFileInfo::exists(program_)) << program_.toStdString();
        NaSerwerze::SetUp();
    }
    QString program_;
};

}  // namespace

TEST_F(SerwerZWine, AWindowsBenchStoresACheckOverVerifiedTlsAndRefusesAnotherCa) {
    // Over TCP by the name the server's certificate bears, with a password:
    // the superuser's, as a bench's person is no part of this.
    QProcessEnvironment env = serwer_->srodowisko(baza_);
    env.insert(QStringLiteral("PGHOST"), QStringLiteral("localhost"));
    env.insert(QStringLiteral("PGPASSWORD"), QLatin1String(PgServer::kHasloAdmina));
    env.insert(QStringLiteral("TARVENA_TEST_CA"), sciezkaWine(serwer_->plikCa()));
    env.insert(QStringLiteral("TARVENA_TEST_INNY_CA"), sciezkaWine(serwer_->innyCa()));
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    QProcess wine;
    wine.setProcessEnvironment(env);
    wine.setWorkingDirectory(QFileInfo(program_).absolutePath());
    wine.setProcessChannelMode(QProcess::MergedChannels);
    wine.start(QStringLiteral("wine"), {QFileInfo(program_).fileName()});
    ASSERT_TRUE(wine.waitForFinished(300000)) << "the Windows test did not end";
    const QString wyjscie = QString::fromLocal8Bit(wine.readAll());
    EXPECT_EQ(wine.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(wine.exitCode(), 0) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QLatin1String("[  PASSED  ] 2 tests."))) << wyjscie.toStdString();
    EXPECT_FALSE(wyjscie.contains(QLatin1String("SKIPPED"))) << wyjscie.toStdString();

    // What the bench stored is on the server, its Polish letters whole.
    QSqlQuery q(db_);
    ASSERT_TRUE(
        q.exec("SELECT c.nr_ewidencyjny, s.sprawdzajacy, cardinality(s.odchylki) FROM tarvena.sprawdzenia s "
               "JOIN tarvena.czujniki c ON c.id = s.czujnik"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ŁÓDŹ-7"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Łukasz Żółć"));
    EXPECT_EQ(q.value(2).toInt(), 22);
    EXPECT_FALSE(q.next());
}
