// The server dies in the middle of an import: the import was one
// transaction, so nothing of it is on the server when it is back.

#include "FolderyTestowe.h"
#include "SerwerTestowy.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

TEST_F(NaSerwerze, AServerStoppedInTheMiddleOfAnImportHoldsNothingOfItWhenBack) {
    zrobSchemat();
    QTemporaryDir folder;
    duzyFolder(folder.path(), 100000);
    ASSERT_FALSE(HasFailure());
    const QString przed = stanBazy();
    TearDown();  // the test's own connection goes with the server

    QProcess import;
    import.setProcessEnvironment(serwer_->srodowisko(baza_));
    import.start(TARVENA_SERWER, {"import", folder.path()});
    ASSERT_TRUE(import.waitForStarted());
    // Well inside the transaction: its checks are going in for a second.
    bool wTrakcie = false;
    QElapsedTimer t;
    t.start();
    while (!wTrakcie && t.elapsed() < 60000 && import.state() == QProcess::Running) {
        QThread::msleep(50);
        wTrakcie = serwer_->sql(baza_,
                                "SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                                "'tarvena-serwer' AND backend_xid IS NOT NULL AND now() - xact_start > "
                                "interval '1 second'") == "1";
    }
    ASSERT_TRUE(wTrakcie) << "the import ended before it could be cut: " << import.readAll().toStdString();
    QString blad;
    ASSERT_TRUE(serwer_->zatrzymajNatychmiast(blad)) << blad.toStdString();
    ASSERT_TRUE(import.waitForFinished(60000));
    EXPECT_EQ(import.exitCode(), 1);
    const QString bledy = QString::fromUtf8(import.readAllStandardError());
    // libpq itself may say first what the server said as it went.
    EXPECT_TRUE(bledy.contains("Połączenie z serwerem zostało przerwane")) << bledy.toStdString();
    EXPECT_TRUE(bledy.contains("na serwerze nic się nie zmieniło")) << bledy.toStdString();

    ASSERT_TRUE(serwer_->uruchomPonownie(blad)) << blad.toStdString();
    EXPECT_EQ(stanBazy(), przed);
    EXPECT_EQ(liczba("czujniki"), 0);
    EXPECT_EQ(liczba("sprawdzenia"), 0);
}
