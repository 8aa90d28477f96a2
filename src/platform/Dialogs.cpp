#include "platform/Dialogs.h"

#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/PrintPreview.h"
#include "platform/TextFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace platform {
namespace {

QString& titleStore() {
    static QString title;
    return title;
}

DialogHandler*& handlerStore() {
    static DialogHandler* handler = nullptr;
    return handler;
}

// Ctrl+C copies the box's title and text, as Windows boxes do, on every
// system; a text made rich only to keep lines whole is copied as written,
// without its markup.
class MessageBox : public QMessageBox {
public:
    MessageBox(QWidget* parent, const QString& plain) : QMessageBox(parent), plain_(plain) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
#if QT_CONFIG(clipboard)
        if (event == QKeySequence::Copy) {
            const QString kreska = QStringLiteral("---------------------------\n");
            QGuiApplication::clipboard()->setText(kreska + windowTitle() + u'\n' + kreska + plain_ + u'\n' + kreska);
            return;
        }
#endif
        QMessageBox::keyPressEvent(event);
    }
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        // The box sizes itself to at most 1000 pixels each time its layout
        // asks; a line kept whole that is wider (a long path) widens it
        // further, as far as the screen allows.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) widenForWholeLines();
        return handled;
    }

private:
    void widenForWholeLines() {
        const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QScreen* screen = this->screen();
        if (textFormat() != Qt::RichText || !label || !screen) return;
        const int missing = label->minimumSizeHint().width() - label->width();
        if (missing <= 0) return;
        const int widest = screen->availableGeometry().width() - 16;
        const int width = std::min(this->width() + missing, std::max(this->width(), widest));
        if (width == this->width()) return;
        setFixedWidth(width);
        if (isVisible()) centreOnScreen(this);
    }
    QString plain_;
};

// Real message boxes, with Polish buttons whatever translations are installed.
int realMessage(const Message& m) {
    MessageBox box(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow(),
                   m.text);
    box.setWindowTitle(m.title.isEmpty() ? applicationTitle() : m.title);
    box.setTextFormat(m.unbrokenLines.isEmpty() ? Qt::PlainText : Qt::RichText);
    box.setText(messageBoxText(m));
    switch (m.icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (m.buttons) {
        case Buttons::Ok:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.setEscapeButton(ok);
            break;
        case Buttons::OkCancel:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
        case Buttons::YesNo:
            yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
            box.setEscapeButton(no);
            break;
    }
    // The window manager writes the title larger and bold, beside its own
    // buttons; a box only as wide as a short text would have it cut.
    QFont tytul = QApplication::font();
    tytul.setBold(true);
    tytul.setPixelSize(std::max(14, tytul.pixelSize() * 13 / 10));
    const int szerokosc = QFontMetrics(tytul).horizontalAdvance(box.windowTitle()) + 150;
    if (auto* siatka = qobject_cast<QGridLayout*>(box.layout()))
        siatka->addItem(new QSpacerItem(szerokosc, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), siatka->rowCount(), 0,
                        1, siatka->columnCount());
    // A dialog that ends while its box is up (the measurement dialog closed
    // by the head's last reading under its hint) takes the box with it,
    // answered as its close button would: nothing is left over the main
    // window, and what follows the dialog does not wait for an answer.
    if (auto* pod = qobject_cast<QDialog*>(box.parentWidget()))
        QObject::connect(pod, &QDialog::finished, &box, [&box] { box.close(); });
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes) return mrYes;
    if (clicked && clicked == no) return mrNo;
    if (clicked && clicked == ok) return mrOk;
    if (m.buttons == Buttons::YesNo) return mrNo;
    if (m.buttons == Buttons::OkCancel) return mrCancel;
    return mrOk;
}

}  // namespace

QString messageBoxText(const Message& message) {
    if (message.unbrokenLines.isEmpty()) return message.text;
    QString html;
    for (const QString& line : message.text.split(QLatin1Char('\n'))) {
        // "pre": the block keeps its line whole where plain text would wrap
        // (after the "/" of a path).
        const bool whole = message.unbrokenLines.contains(line);
        html += QStringLiteral("<p style=\"margin:0;%1\">%2</p>")
                    .arg(whole ? QStringLiteral(" white-space:pre;") : QString(),
                         line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped());
    }
    return html;
}

void DialogHandler::preview(const PrintDocument& document) { showRealPrintPreview(document); }

void setDialogHandler(DialogHandler* handler) { handlerStore() = handler; }
DialogHandler* dialogHandler() { return handlerStore(); }

void setApplicationTitle(const QString& title) { titleStore() = title; }

QString applicationTitle() { return titleStore(); }

namespace {
// The window a message box was shown over: for a moment after the box
// closes no window is active, until the window manager gives it back.
QPointer<QWidget>& windowUnderLastMessage() {
    static QPointer<QWidget> window;
    return window;
}
}  // namespace

int showMessage(const Message& message) {
    if (QWidget* active = QApplication::activeWindow()) windowUnderLastMessage() = active;
    Message m = message;
    if (m.title.isEmpty()) m.title = applicationTitle();
    if (DialogHandler* h = handlerStore()) return h->message(m);
    return realMessage(m);
}

void ShowMessage(const QString& text) { showMessage({text, QString(), Buttons::Ok, Icon::None}); }

void ShowWarning(const QString& text) { showMessage({text, QStringLiteral("Ostrzeżenie"), Buttons::Ok, Icon::None}); }

void ShowUnreadFileKept(const QString& fileName) {
    ShowMessage(QStringLiteral("Nie udało się odczytać pliku %1, więc program go nie zmieni, aby nie utracić "
                               "zapisanych w nim danych. Sprawdź plik (uprawnienia, dysk) i uruchom program ponownie.")
                    .arg(fileName));
}

void ShowCommandRefusedForUnreadFile(const QString& fileName) {
    ShowMessage(QStringLiteral("Nie udało się odczytać pliku %1 (brak dostępu, błąd dysku albo nieprawidłowy "
                               "format). Polecenie nie zostało wykonane i żaden plik nie został zmieniony, aby nie "
                               "utracić zapisanych w nim danych. Sprawdź plik i spróbuj ponownie.")
                    .arg(fileName));
}

Replacement replaceTogetherOrSay(const std::vector<AtomicWriter*>& files) {
    QString failed;
    const Replacement replacement = replaceTogether(files, &failed);
    if (replacement == Replacement::Failed)
        ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QFileInfo(failed).fileName());
    return replacement;
}

void ShowReplacementNoteLeft(const QString& done) {
    ShowMessage(done + QStringLiteral(", ale nie można usunąć pliku zamiana.tvr. Do ponownego uruchomienia "
                                      "programu żaden plik danych nie zostanie zmieniony."));
}

bool storedTellingUnconfirmed(Written written, const QString& fileName) {
    if (written == Written::Unconfirmed)
        ShowMessage(QStringLiteral("Dane zostały zapisane w pliku %1, ale system nie potwierdził zapisu na dysku, więc "
                                   "przy nagłym wyłączeniu zasilania mogą zostać utracone. Nie zapisuj ich ponownie; "
                                   "sprawdź dysk.")
                        .arg(fileName));
    return written != Written::Failed;
}

bool AskYesNo(const QString& text, const QString& title) {
    return showMessage({text, title, Buttons::YesNo, Icon::None}) == mrYes;
}

namespace {
QString& lastSaveFolder() {
    static QString folder;
    return folder;
}

bool askRealSaveFileName(const SaveFileRequest& request, QString& fileName) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, request.appends);
    QStringList filters;
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    dialog.setNameFilters(filters);
    QString ext = request.defaultExt;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().first();
    return true;
}
}  // namespace

QString nextSaveFolder() {
    if (!lastSaveFolder().isEmpty() && QFileInfo(lastSaveFolder()).isDir()) return lastSaveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A desktop without a documents folder: the home folder, not the program's working folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void setLastSaveFolder(const QString& folder) { lastSaveFolder() = folder; }

bool askSaveFileName(const SaveFileRequest& asked, QString& fileName) {
    SaveFileRequest request = asked;
    if (request.folder.isEmpty()) request.folder = nextSaveFolder();
    DialogHandler* h = handlerStore();
    if (!(h ? h->saveFileName(request, fileName) : askRealSaveFileName(request, fileName))) return false;
    // Per run: the operator who saved one check's files in a folder finds it again for the next.
    setLastSaveFolder(QFileInfo(fileName).absolutePath());
    return true;
}

namespace {
constexpr char kOnActivate[] = "platform.onActivate";
constexpr char kRunning[] = "platform.runningModally";

// The handler lives in a child object, so it goes with its dialog.
class ActivateHandler : public QObject {
public:
    ActivateHandler(QDialog& dialog, std::function<void()> handler) : QObject(&dialog), handler_(std::move(handler)) {
        setObjectName(QLatin1String(kOnActivate));
    }
    void run() const { guard(handler_); }

private:
    std::function<void()> handler_;
};

const ActivateHandler* activateHandler(const QDialog& dialog) {
    return dialog.findChild<ActivateHandler*>(QLatin1String(kOnActivate), Qt::FindDirectChildrenOnly);
}
}  // namespace

void setOnActivate(QDialog& dialog, std::function<void()> handler) {
    delete activateHandler(dialog);
    new ActivateHandler(dialog, std::move(handler));
}

bool runningModally(const QDialog& dialog) { return dialog.property(kRunning).toBool(); }

int runModalOverActiveWindow(QDialog& dialog) {
    QWidget* const owner = dialog.parentWidget();
    // A message just before the dialog (a file it could not read) leaves
    // none active yet; the dialog still belongs over the window under it.
    QWidget* window = QApplication::activeWindow();
    if (!window && windowUnderLastMessage() && windowUnderLastMessage()->isVisible()) window = windowUnderLastMessage();
    const bool over = window && window != &dialog && window != owner;
    if (over) dialog.setParent(window, dialog.windowFlags());
    const int result = runModal(dialog);
    if (over) dialog.setParent(owner, dialog.windowFlags());
    return result;
}

QWidget* firstInTabOrder(QDialog& dialog) {
    // As Qt picks the focus of a window shown for the first time.
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&dialog) && dialog.isAncestorOf(w) &&
            !w->focusProxy())
            return w;
    return nullptr;
}

int runModal(QDialog& dialog) {
    // Every dialog opens in the middle of the screen, wherever it was last
    // moved; its size is settled first, as showing it would.
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
    centreOnScreen(&dialog);
    // A dialog kept between uses would get back the focus its last use left
    // (a button pressed): typing would go nowhere, or Space would press it.
    if (QWidget* first = firstInTabOrder(dialog)) first->setFocus(Qt::TabFocusReason);
    dialog.setProperty(kRunning, true);
    // Whatever way the dialog closes, it is no longer running.
    const auto closes =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] { dialog.setProperty(kRunning, false); });
    const ActivateHandler* onActivate = activateHandler(dialog);
    int result;
    if (DialogHandler* h = handlerStore()) {
        dialog.setResult(mrNone);
        if (onActivate) onActivate->run();
        // An opening that closed the dialog leaves the test nothing to do in it.
        result = runningModally(dialog) ? h->modal(dialog) : dialog.result();
    } else {
        // Queued, so that it runs once exec() has shown the dialog; the
        // handler is looked up then, as it may have been replaced meanwhile.
        if (onActivate)
            QTimer::singleShot(0, &dialog, [&dialog] {
                if (const ActivateHandler* handler = activateHandler(dialog)) handler->run();
            });
        result = dialog.exec();
    }
    QObject::disconnect(closes);
    dialog.setProperty(kRunning, false);
    // A window closed by its frame reports QDialog::Rejected (0): that is Cancel.
    return result == mrNone ? mrCancel : result;
}

namespace {
bool& nonModalClosed() {
    static bool closed = false;
    return closed;
}
}  // namespace

void showPrintPreview(const PrintDocument& document) {
    if (DialogHandler* h = handlerStore())
        h->preview(document);
    else
        showRealPrintPreview(document);
    noteNonModalWindowClosed();
}

void noteNonModalWindowClosed() { nonModalClosed() = true; }

bool takeNonModalWindowClosed() { return std::exchange(nonModalClosed(), false); }

void ShowException(const QString& message) {
    QString text = message;
    // The standard display ends every message with a full stop.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    showMessage({text, applicationTitle(), Buttons::Ok, Icon::Error});
}

static void guardOnce(const std::function<void()>& command);

namespace {
int commandsRunning = 0;
std::vector<std::function<void()>>& waitingForCommands() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}
}  // namespace

void betweenCommands(std::function<void()> work) {
    if (commandsRunning > 0)
        waitingForCommands().push_back(std::move(work));
    else
        guard(work);
}

void guard(const std::function<void()>& command) {
    struct Running {
        Running() { ++commandsRunning; }
        ~Running() { --commandsRunning; }
    };
    {
        const Running running;
        guardOnce(command);
    }
    if (commandsRunning == 0 && !waitingForCommands().empty()) {
        std::vector<std::function<void()>> waiting;
        waiting.swap(waitingForCommands());
        for (const auto& work : waiting) guard(work);
    }
}

static void guardOnce(const std::function<void()>& command) {
    try {
        command();
    } catch (const Exception& e) {
        ShowException(e.message());
    } catch (const std::bad_alloc&) {
        ShowException(QStringLiteral("Za mało pamięci"));
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace platform
