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
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QThreadPool>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace platform {
namespace {

// The printer keeps its set-up from one preview to the next.
QPrinter& sharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

constexpr double kMmPerInch = 25.4;

// The page of a document as printed, painted on an image of `pixels`: laid
// out at the printer's resolution `dpi`, as on paper, and scaled to the
// image, so that the chart is drawn to the image's pixels.
QImage paintedPage(const PrintDocument& document, int page, double dpi, QSize pixels) {
    QImage image(pixels, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / kMmPerInch * 1000));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    if (!document.paintPage) return image;
    QPainter painter(&image);
    const double paperWidth = document.layout.fullRect(QPageLayout::Millimeter).width();
    const double scale = pixels.width() / (paperWidth * dpi / kMmPerInch);
    painter.scale(scale, scale);
    // The margins count from the paper's edges, as printDocument places the page.
    const QMarginsF margins = document.layout.margins(QPageLayout::Millimeter);
    painter.translate(margins.left() * dpi / kMmPerInch, margins.top() * dpi / kMmPerInch);
    document.paintPage(painter, page);
    return image;
}

// The page on show. A page of new content is painted before it is shown; a
// page shown at another size (a zoom, the window resized) is at once the
// page already painted, scaled, and is painted anew at its size aside, so
// that a zoom never waits for every point of a long check to be drawn.
class PageCanvas : public QWidget {
public:
    using Painter = std::function<QImage(QSize)>;

    PageCanvas() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        pool_.setMaxThreadCount(1);
    }
    ~PageCanvas() override {
        pool_.clear();
        pool_.waitForDone();
    }

    // `sameContent`: the page shown is the same, only its size changes.
    void showPage(QSize size, Painter painter, bool sameContent) {
        painter_ = std::move(painter);
        ++generation_;
        if (!sameContent || image_.isNull()) image_ = QImage();
        setFixedSize(size);
        sharp_ = false;
        setProperty("sharp", false);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (image_.isNull()) {
            // Nothing to show meanwhile: painted now.
            image_ = painter_ ? painter_(pixels) : QImage();
            image_.setDevicePixelRatio(ratio);
            sharp_ = true;
            setProperty("sharp", true);
        } else if (!sharp_ && !pending_) {
            paintAside(pixels, ratio);
        }
        QPainter painter(this);
        if (image_.size() == pixels) {
            painter.drawImage(0, 0, image_);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), image_);
        }
    }

private:
    void paintAside(QSize pixels, double ratio) {
        pending_ = true;
        const int generation = generation_;
        QPointer<PageCanvas> self(this);
        pool_.start([self, painter = painter_, pixels, ratio, generation] {
            QImage image;
            try {
                image = painter(pixels);
            } catch (...) {
                // Shown as it was painted before; nothing may leave this thread.
                return;
            }
            image.setDevicePixelRatio(ratio);
            QMetaObject::invokeMethod(
                self.data(),
                [self, image = std::move(image), generation]() mutable {
                    if (!self) return;
                    self->pending_ = false;
                    if (generation != self->generation_) {
                        self->update();  // painted for a size since left: the current one next
                        return;
                    }
                    self->image_ = std::move(image);
                    self->sharp_ = true;
                    self->setProperty("sharp", true);
                    self->update();
                },
                Qt::QueuedConnection);
        });
    }

    Painter painter_;
    QImage image_;
    bool sharp_ = false;    // image_ is the page at the size shown
    bool pending_ = false;  // a page is being painted aside
    int generation_ = 0;
    QThreadPool pool_;
};

// The pages of a document as printed, one at a time, at the zoom chosen.
class PageView : public QScrollArea {
public:
    explicit PageView(QWidget* parent) : QScrollArea(parent), canvas_(new PageCanvas) {
        setObjectName(QStringLiteral("Podglad"));
        setAlignment(Qt::AlignCenter);
        setBackgroundRole(QPalette::Dark);
        setWidget(canvas_);
        canvas_->setObjectName(QStringLiteral("Strona"));
    }

    // `dpi`: the printer's resolution, at which the page is laid out.
    void setDocument(const PrintDocument& document, double dpi) {
        document_ = document;
        dpi_ = dpi > 0 ? dpi : 1200;
        page_ = std::clamp(page_, 1, pageCount());
        showPage(false);
    }

    void fitInView() { setZoom(Fit::Page, 0); }
    void fitToWidth() { setZoom(Fit::Width, 0); }
    void zoomIn(double factor = 1.1) { setZoom(Fit::None, pixelsPerMm_ * factor); }
    void zoomOut(double factor = 1.1) { setZoom(Fit::None, pixelsPerMm_ / factor); }
    int pageCount() const { return std::max(1, document_.pageCount); }
    int currentPage() const { return page_; }
    void setCurrentPage(int page) {
        page = std::clamp(page, 1, pageCount());
        if (page == page_) return;
        page_ = page;
        showPage(false);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (fit_ != Fit::None) setZoom(fit_, 0);
    }

private:
    enum class Fit { Page, Width, None };

    QSizeF paperMm() const { return document_.layout.fullRect(QPageLayout::Millimeter).size(); }

    void setZoom(Fit fit, double pixelsPerMm) {
        fit_ = fit;
        // Room for the page and a margin around it.
        const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * kGap, 2 * kGap);
        const QSizeF paper = paperMm();
        if (fit == Fit::Page)
            pixelsPerMm = std::min(room.width() / paper.width(), room.height() / paper.height());
        else if (fit == Fit::Width)
            pixelsPerMm = room.width() / paper.width();
        // From a page of a few pixels to a few hundred pixels a millimetre.
        pixelsPerMm = std::clamp(pixelsPerMm, 0.05, 200.0);
        if (pixelsPerMm == pixelsPerMm_) return;
        pixelsPerMm_ = pixelsPerMm;
        showPage(true);
    }

    void showPage(bool sameContent) {
        const QSizeF paper = paperMm() * pixelsPerMm_;
        const QSize size(std::max(1, int(std::lround(paper.width()))), std::max(1, int(std::lround(paper.height()))));
        // A copy: a page painted aside must not see the document change.
        canvas_->showPage(
            size,
            [document = document_, page = page_ - 1, dpi = dpi_](QSize pixels) {
                return paintedPage(document, page, dpi, pixels);
            },
            sameContent);
    }

    static constexpr int kGap = 12;
    PageCanvas* canvas_;
    PrintDocument document_;
    double dpi_ = 1200;
    int page_ = 1;
    Fit fit_ = Fit::Page;  // the whole page as the window opens
    double pixelsPerMm_ = 1;
};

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
        view_ = new PageView(this);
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
        const QList<QAction*> strony = {
            tools->addSeparator(),
            add(QStringLiteral("Pierwsza"), QKeySequence(), [this] { view_->setCurrentPage(1); }),
            add(QStringLiteral("Poprzednia"), QKeySequence(Qt::Key_PageUp),
                [this] { view_->setCurrentPage(view_->currentPage() - 1); }),
            add(QStringLiteral("Następna"), QKeySequence(Qt::Key_PageDown),
                [this] { view_->setCurrentPage(view_->currentPage() + 1); }),
            add(QStringLiteral("Ostatnia"), QKeySequence(), [this] { view_->setCurrentPage(view_->pageCount()); })};
        // A one-page document has nowhere to go: its toolbar keeps the room
        // for the commands of its own, which would otherwise hide behind the
        // toolbar's overflow on a narrow screen.
        if (base_.pageCount <= 1)
            for (QAction* a : strony) a->setVisible(false);
        tools->addSeparator();
        add(QStringLiteral("Ustawienia drukarki"), QKeySequence(), [this] {
            QPageSetupDialog setup(&sharedPrinter(), this);
            if (runModal(setup) == mrOk) pokazStrone();
        });
        add(QStringLiteral("Drukuj"), QKeySequence::Print, [this] {
            if (odmowa()) return;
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
        pokazStrone();
    }

    // Shows form i of the document, built anew.
    void pokaz(int i) {
        document_ = base_.variant ? base_.variant(i) : base_;
        pokazStrone();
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
    void pokazStrone() { view_->setDocument(document_, sharedPrinter().resolution()); }

    // A form that may not be issued says why, before any dialog.
    bool odmowa() const {
        if (document_.refusal.isEmpty()) return false;
        ShowWarning(document_.refusal);
        return true;
    }

    void zapiszPdf() {
        if (odmowa()) return;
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
    PageView* view_;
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
