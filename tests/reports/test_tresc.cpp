// "Treść świadectwa": created at start-up, its ten memos holding sample
// texts, and its two buttons closing it with their results.

#include "reports/Unit8.h"
#include "support/AppFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

class CertificateTexts : public AppFixture {};

TEST_F(CertificateTexts, TenLabelledMemosWithSampleTexts) {
    ASSERT_TRUE(Form8);
    EXPECT_EQ(Form8->windowTitle(), q("Treść świadectwa"));
    const std::pair<QPlainTextEdit*, const char*> pola[] = {
        {Form8->Memo1, "Przedmiot spr./wzorc."},  {Form8->Memo3, "Zgłaszający"},
        {Form8->Memo4, "Metoda spr./wzorc."},     {Form8->Memo5, "Warunki środowiskowe"},
        {Form8->Memo6, "Spójność pomiarowa"},     {Form8->Memo7, "Niepewność pomiaru"},
        {Form8->Memo8, "Zgodność z wymaganiami"}, {Form8->Memo9, "Niezgodność z wymaganiami"},
        {Form8->Memo10, "Metoda wzorcowania"},    {Form8->Memo11, "Specyfikacja wymagań"},
    };
    QStringList podpisy;
    for (const QLabel* l : Form8->findChildren<QLabel*>()) podpisy << l->text();
    for (const auto& [memo, podpis] : pola) {
        EXPECT_FALSE(memo->toPlainText().isEmpty()) << podpis;
        EXPECT_TRUE(podpisy.contains(q(podpis))) << podpis;
        // Each memo lies beside its caption and inside the window.
        EXPECT_TRUE(Form8->rect().contains(memo->geometry())) << podpis;
    }
    EXPECT_TRUE(Form8->Memo6->toPlainText().contains(q("{wzorzec}")));
    EXPECT_TRUE(Form8->Memo9->toPlainText().contains(q("[niespełnione]")));
    // No caption runs under a memo, the longest one wrapping beside its own.
    for (const QLabel* l : Form8->findChildren<QLabel*>())
        for (const auto& [memo, podpis] : pola)
            EXPECT_FALSE(l->geometry().intersects(memo->geometry())) << l->text().toStdString() << " / " << podpis;
    EXPECT_EQ(Form8->Button1->text(), q("&Zapisz"));
    EXPECT_EQ(Form8->Button2->text(), q("&Anuluj"));
}

TEST_F(CertificateTexts, OpenedFromThePreviewItStandsOverThePreviewNotTheMainWindow) {
    pokaz();
    QWidget podglad;  // the print preview, a window of its own
    podglad.setWindowTitle(QStringLiteral("Raport kontroli"));
    podglad.show();
    podglad.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&podglad));
    QWidget* nad = nullptr;
    okna.onNextModal([&](QDialog& d) {
        nad = d.parentWidget();
        return platform::mrCancel;
    });
    Form8->Edytuj();
    EXPECT_EQ(nad, &podglad);
    // It is the main window's again, which it outlives with the others.
    EXPECT_EQ(Form8->parentWidget(), Form1);
    EXPECT_TRUE(Form8->isWindow());
}

TEST_F(CertificateTexts, ButtonsCloseWithTheirResults) {
    const std::pair<QPushButton*, int> przyciski[] = {{Form8->Button1, platform::mrOk},
                                                      {Form8->Button2, platform::mrCancel}};
    for (const auto& [przycisk, wynik] : przyciski) {
        okna.onNextModal([p = przycisk](QDialog&) {
            p->click();
            return platform::mrNone;
        });
        EXPECT_EQ(platform::runModal(*Form8), wynik) << przycisk->text().toStdString();
    }
}

}  // namespace
