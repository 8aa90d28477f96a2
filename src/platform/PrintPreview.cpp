#include "platform/PrintPreview.h"

#include "platform/Dialogs.h"
#include "platform/Report.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>

namespace platform {
namespace {

// The printer keeps its set-up from one preview to the next.
QPrinter& sharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

class PreviewWindow : public QWidget {
public:
    explicit PreviewWindow(const PrintDocument& document) : base_(document), document_(document) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWindowTitle(document.title);
        QPrinter& printer = sharedPrinter();
        printer.setPageLayout(document.layout);
        printer.setDocName(document.title);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tools = new QToolBar(this);
        view_ = new QPrintPreviewWidget(&printer, this);
        connect(view_, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* p) { guard([&] { printDocument(document_, *p); }); });
        auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
            QAction* a = tools->addAction(text);
            if (!key.isEmpty()) a->setShortcut(key);
            connect(a, &QAction::triggered, this, guarded(slot));
            return a;
        };
        add(QStringLiteral("Cała strona"), QKeySequence(), [this] { view_->fitInView(); });
        add(QStringLiteral("Szerokość strony"), QKeySequence(), [this] { view_->fitToWidth(); });
        add(QStringLiteral("Powiększ"), QKeySequence::ZoomIn, [this] { view_->zoomIn(); });
        add(QStringLiteral("Pomniejsz"), QKeySequence::ZoomOut, [this] { view_->zoomOut(); });
        tools->addSeparator();
        add(QStringLiteral("Pierwsza"), QKeySequence(), [this] { view_->setCurrentPage(1); });
        add(QStringLiteral("Poprzednia"), QKeySequence(Qt::Key_PageUp),
            [this] { view_->setCurrentPage(view_->currentPage() - 1); });
        add(QStringLiteral("Następna"), QKeySequence(Qt::Key_PageDown),
            [this] { view_->setCurrentPage(view_->currentPage() + 1); });
        add(QStringLiteral("Ostatnia"), QKeySequence(), [this] { view_->setCurrentPage(view_->pageCount()); });
        tools->addSeparator();
        add(QStringLiteral("Ustawienia drukarki"), QKeySequence(), [this] {
            QPageSetupDialog setup(&sharedPrinter(), this);
            if (runModal(setup) == mrOk) view_->updatePreview();
        });
        add(QStringLiteral("Drukuj"), QKeySequence::Print, [this] {
            QPrintDialog dialog(&sharedPrinter(), this);
            dialog.setObjectName(QStringLiteral("PrintDialog"));
            if (runModal(dialog) == mrOk && !printDocument(document_, sharedPrinter()))
                ShowMessage(QStringLiteral("Nie można wydrukować raportu."));
        });
        add(QStringLiteral("Zapisz PDF"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { zapiszPdf(); });
        if (!base_.variants.isEmpty()) {
            tools->addSeparator();
            wariant_ = new QComboBox(tools);
            wariant_->setObjectName(QStringLiteral("Wariant"));
            wariant_->addItems(base_.variants);
            wariant_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            tools->addWidget(wariant_);
            connect(wariant_, &QComboBox::activated, this, guarded([this](int i) { pokaz(i); }));
        }
        for (const auto& [text, run] : base_.commands)
            add(text, QKeySequence(), [this, run = run] {
                run();
                pokaz(wariant_ ? wariant_->currentIndex() : 0);
            });
        tools->addSeparator();
        // Escape closes the preview: it only shows the page, there is nothing to lose.
        add(QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), [this] { close(); });
        layout->addWidget(tools);
        layout->addWidget(view_);
    }

    // Shows form i of the document, built anew.
    void pokaz(int i) {
        document_ = base_.variant ? base_.variant(i) : base_;
        view_->updatePreview();
        if (!document_.warning.isEmpty() && ostrzezone_.insert(i).second) ShowWarning(document_.warning);
    }

    void runUntilClosed() {
        // The whole screen also where no window manager maximizes windows.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
        showMaximized();
        activateWindow();
        // The form the preview opens on tells its warning as a form switched to does.
        if (!document_.warning.isEmpty() && ostrzezone_.insert(wariant_ ? wariant_->currentIndex() : 0).second)
            ShowWarning(document_.warning);
        loop_.exec();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        loop_.quit();
    }

private:
    void zapiszPdf() {
        SaveFileRequest request;
        request.title = QStringLiteral("Zapisz raport jako PDF");
        request.filter = QStringLiteral("Pliki PDF|*.pdf|Wszystkie pliki|*.*");
        request.defaultExt = QStringLiteral(".pdf");
        request.fileName = document_.pdfFileName;
        QString plik;
        if (!askSaveFileName(request, plik)) return;
        if (!writePdf(document_, plik)) ShowMessage(QStringLiteral("Nie można zapisać pliku ") + plik);
    }

    const PrintDocument base_;
    PrintDocument document_;  // the form on show, printed and saved
    QPrintPreviewWidget* view_;
    QComboBox* wariant_ = nullptr;
    std::set<int> ostrzezone_;
    QEventLoop loop_;
};

}  // namespace

void showRealPrintPreview(const PrintDocument& document) {
    PreviewWindow window(document);
    window.runUntilClosed();
}

}  // namespace platform
