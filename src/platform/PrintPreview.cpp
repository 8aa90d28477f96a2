#include "platform/PrintPreview.h"

#include "platform/Dialogs.h"
#include "platform/Report.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace platform {
namespace {

// The printer keeps its set-up from one preview to the next, the paper
// chosen for it too; it starts on the document's paper.
QPrinter& sharedPrinter(const QPageLayout& first = QPageLayout()) {
    static QPrinter printer(QPrinter::HighResolution);
    static const bool started = first.isValid() && printer.setPageLayout(first);
    (void)started;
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
        // The page takes the arrow keys when it has the focus, and shows it.
        setStyleSheet(
            QStringLiteral("QScrollArea#Podglad { border: 2px solid palette(window); }"
                           "QScrollArea#Podglad:focus { border: 2px solid palette(highlight); }"));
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

// The commands in rows as wide as the window: on a narrow screen they go on
// in a second row rather than behind a toolbar's overflow button, where no
// key reaches them.
class RowsLayout : public QLayout {
public:
    explicit RowsLayout(QWidget* parent) : QLayout(parent) {
        setContentsMargins(4, 2, 4, 2);
        setSpacing(2);
    }
    ~RowsLayout() override {
        while (QLayoutItem* item = RowsLayout::takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < count() ? items_[i] : nullptr; }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < count() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    QSize sizeHint() const override {
        int width = 0;
        for (QLayoutItem* item : items_)
            if (!item->isEmpty()) width += item->sizeHint().width() + spacing();
        const QMargins m = contentsMargins();
        return QSize(width + m.left() + m.right(), heightForWidth(width + m.left() + m.right()));
    }
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : items_)
            if (!item->isEmpty()) size = size.expandedTo(item->sizeHint());
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

private:
    // Row by row, each item at its size, centred on its row's height; the
    // height taken.
    int arrange(const QRect& rect, bool place) const {
        const QRect area = rect.marginsRemoved(contentsMargins());
        int y = area.y();
        for (int first = 0; first < count();) {
            int last = first, width = 0, height = 0;
            for (; last < count(); ++last) {
                if (items_[last]->isEmpty()) continue;
                const QSize size = items_[last]->sizeHint();
                if (width > 0 && width + size.width() > area.width()) break;
                width += size.width() + spacing();
                height = std::max(height, size.height());
            }
            int x = area.x();
            for (int i = first; i < last; ++i) {
                if (items_[i]->isEmpty()) continue;
                const QSize size = items_[i]->sizeHint();
                if (place) items_[i]->setGeometry(QRect(QPoint(x, y + (height - size.height()) / 2), size));
                x += size.width() + spacing();
            }
            first = last;
            if (height > 0) y += height + spacing();
        }
        return y - spacing() - rect.y() + contentsMargins().bottom();
    }

    QList<QLayoutItem*> items_;
};

class PreviewWindow : public QWidget {
public:
    explicit PreviewWindow(const PrintDocument& document) : base_(document), document_(document) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWindowTitle(document.title);
        sharedPrinter(document.layout);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* tools = new QWidget(this);
        tools->setObjectName(QStringLiteral("Polecenia"));
        auto* rows = new RowsLayout(tools);
        view_ = new PageView(this);
        // `caption` marks its Alt key with '&'; `key` is a standard key besides.
        auto add = [&](const QString& caption, const QKeySequence& key, auto slot) {
            auto* a = new QAction(QString(caption).remove(QLatin1Char('&')), this);
            // The button shows the caption with its letter underlined and
            // takes Alt with that letter itself.
            a->setIconText(caption);
            if (!key.isEmpty()) {
                a->setShortcut(key);
                a->setToolTip(QStringLiteral("%1 (%2)").arg(a->text(), key.toString(QKeySequence::NativeText)));
            }
            connect(a, &QAction::triggered, this, guarded(slot));
            auto* button = new QToolButton(tools);
            button->setDefaultAction(a);
            button->setAutoRaise(true);
            // Every command is a Tab stop.
            button->setFocusPolicy(Qt::TabFocus);
            rows->addWidget(button);
            return button;
        };
        auto separator = [&] {
            auto* line = new QFrame(tools);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setFixedSize(9, line->fontMetrics().height() + 6);
            rows->addWidget(line);
            return line;
        };
        add(QStringLiteral("&Cała strona"), QKeySequence(), [this] { view_->fitInView(); });
        add(QStringLiteral("&Szerokość strony"), QKeySequence(), [this] { view_->fitToWidth(); });
        add(QStringLiteral("Po&większ"), QKeySequence::ZoomIn, [this] { view_->zoomIn(); });
        add(QStringLiteral("Po&mniejsz"), QKeySequence::ZoomOut, [this] { view_->zoomOut(); });
        const QList<QWidget*> strony = {
            separator(), add(QStringLiteral("P&ierwsza"), QKeySequence(), [this] { view_->setCurrentPage(1); }),
            add(QStringLiteral("Popr&zednia"), QKeySequence(Qt::Key_PageUp),
                [this] { view_->setCurrentPage(view_->currentPage() - 1); }),
            add(QStringLiteral("N&astępna"), QKeySequence(Qt::Key_PageDown),
                [this] { view_->setCurrentPage(view_->currentPage() + 1); }),
            add(QStringLiteral("&Ostatnia"), QKeySequence(), [this] { view_->setCurrentPage(view_->pageCount()); })};
        // A one-page document has nowhere to go: the commands of its own
        // keep the room.
        if (base_.pageCount <= 1)
            for (QWidget* w : strony) {
                w->setVisible(false);
                if (auto* b = qobject_cast<QToolButton*>(w)) b->defaultAction()->setVisible(false);
            }
        separator();
        add(QStringLiteral("&Ustawienia drukarki"), QKeySequence(), [this] { ustawieniaDrukarki(); });
        add(QStringLiteral("&Drukuj"), QKeySequence::Print, [this] { drukuj(); });
        add(QStringLiteral("Zapisz &PDF"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { zapiszPdf(); });
        if (!base_.variants.isEmpty()) {
            separator();
            auto* etykieta = new QLabel(QStringLiteral("&Formularz:"), tools);
            wariant_ = new QComboBox(tools);
            wariant_->setObjectName(QStringLiteral("Wariant"));
            wariant_->addItems(base_.variants);
            wariant_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            etykieta->setBuddy(wariant_);
            etykieta->setContentsMargins(4, 0, 2, 0);
            rows->addWidget(etykieta);
            rows->addWidget(wariant_);
            connect(wariant_, &QComboBox::activated, this, guarded([this](int i) { pokaz(i); }));
        }
        for (const auto& [caption, run] : base_.commands)
            add(caption, QKeySequence(), [this, run = run] {
                run();
                pokaz(wariant_ ? wariant_->currentIndex() : 0);
            });
        separator();
        // Escape closes the preview: it only shows the page, there is nothing to lose.
        add(QStringLiteral("Zam&knij"), QKeySequence(Qt::Key_Escape), [this] { close(); });
        layout->addWidget(tools);
        layout->addWidget(view_);
        // Tab goes along the commands, then to the page.
        setTabOrder(rows->itemAt(rows->count() - 1)->widget(), view_);
        pokazStrone();
    }

    // Shows form i of the document, built anew.
    void pokaz(int i) {
        document_ = base_.variant ? base_.variant(i) : base_;
        setWindowTitle(document_.title);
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

    // The printer names the job and the file printed to after the form on show.
    QPrinter& drukarka() {
        QPrinter& printer = sharedPrinter();
        const QString poprzedni = printer.docName();
        printer.setDocName(document_.title);
        printer.setCreator(QStringLiteral("Tarvena"));
        // A file named after the form printed before (as the print dialog
        // names it) is named after this one; a name of the user's own stays.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            const QFileInfo plik(printer.outputFileName());
            if (plik.completeBaseName() == poprzedni && !poprzedni.isEmpty())
                printer.setOutputFileName(plik.dir().filePath(document_.title + QStringLiteral(".pdf")));
        }
        return printer;
    }

    // Which printer the page goes to, and that printer's own properties (its
    // paper among them); the page itself is the document's.
    void ustawieniaDrukarki() {
        QPrintDialog dialog(&drukarka(), this);
        dialog.setObjectName(QStringLiteral("UstawieniaDrukarki"));
        dialog.setWindowTitle(QStringLiteral("Ustawienia drukarki"));
        // The choice is kept for "Drukuj", which prints; this only chooses.
        if (auto* przyciski = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = przyciski->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
        if (runModal(dialog) == mrOk) pokazStrone();
    }

    void drukuj() {
        if (odmowa()) return;
        QPrintDialog dialog(&drukarka(), this);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        if (runModal(dialog) == mrOk && !printDocument(document_, sharedPrinter()))
            ShowMessage(QStringLiteral("Nie można wydrukować raportu."));
    }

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
