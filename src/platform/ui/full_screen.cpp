/*
 * Provides the frame every full screen uses: a body layout above a help line, the OK and Cancel
 * handling, and the rules for leaving it. A screen opens over the main window, which it disables
 * and hides until it closes, or it runs modally in its own event loop. An application-wide focus
 * hook shows each control's help text, highlights the focused text field and runs any check
 * registered for the field being left. Closing asks before discarding unsaved changes unless OK
 * saved them, then restores the main window and the shared message title.
 */
#include "platform/ui/full_screen.h"

#include "platform/ui/list_appearance.h"
#include "platform/ui/wallpaper_panel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kvl {
namespace {

// Dynamic properties kept on the controls: the help text shown in the help line, the field's text
// when it gained the focus, and its palette from before the focus highlight.
const char* const kHelpProperty = "kvlHelpText";
const char* const kEntryTextProperty = "kvlEntryText";
const char* const kOwnPaletteProperty = "kvlOwnPalette";

// Gives the editable line of a spin box or combo box; a combo box without an editable line gives
// null.
QLineEdit* TextFieldOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        return spin->findChild<QLineEdit*>();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->lineEdit();
    }
    return nullptr;
}

} // namespace

QColor ColourFromValue(int64_t bgr) {
    // Only the low three bytes count: 0x0080FF gives red 255, green 128, blue 0.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

bool PrintWindowImage(QWidget& window) {
    QPrinter printer;
    QPrintDialog dialog(&printer, &window);
    if (dialog.exec() != QDialog::Accepted) {
        return true; // the user chose not to print
    }
    const QPixmap image = window.grab();
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRect page = painter.viewport();
    // The window image is scaled to fit the printable area with its proportions kept, and placed
    // at its top-left corner.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    return painter.end();
}

FullScreen::FullScreen(ScreenContext context, const QString& objectName, const QString& caption,
                       QWidget* parent)
    : QWidget(parent), context_(std::move(context)), body_(new QVBoxLayout),
      helpLine_(new QLabel(this)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // Closing only hides the screen, so its saved flag can still be read once RunModally's loop
    // ends.
    setAttribute(Qt::WA_DeleteOnClose, false);
    helpLine_->setObjectName(QStringLiteral("pnlMsg"));
    helpLine_->setFrameShape(QFrame::StyledPanel);
    helpLine_->setMinimumHeight(helpLine_->fontMetrics().height() + 6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_, 1);
    layout->addWidget(helpLine_);
    // The shared message title shows this screen's caption while it is open; the old one is
    // restored on close or destruction.
    if (context_.MessageTitle) {
        previousTitle_ = *context_.MessageTitle;
        *context_.MessageTitle = caption;
    }
    connect(qApp, &QApplication::focusChanged, this, &FullScreen::FocusChanged);
    KeepListAppearance(this, context_.Conventions);
    if (!context_.Wallpaper.isEmpty()) {
        wallpaper_.load(context_.Wallpaper);
    }
    resize(640, 480); // 9600 x 7200 twips
}

FullScreen::~FullScreen() {
    // QWidget's own destructor still moves the focus and deletes the fields;
    // this part is gone by then.
    disconnect(qApp, nullptr, this, nullptr);
    // Without this, each field destroyed later by QWidget's destructor would run its erase on the
    // leave checks of this already-destroyed part.
    for (const auto& entry : leaveChecks_) {
        disconnect(entry.first, &QObject::destroyed, this, nullptr);
    }
    // closeEvent clears the saved title after restoring it, so the title is only put back here
    // when the screen was never closed.
    if (context_.MessageTitle && !previousTitle_.isNull()) {
        *context_.MessageTitle = previousTitle_;
    }
}

void FullScreen::SetOkCancel(QAbstractButton* ok, QAbstractButton* cancel) {
    ok_ = ok;
    cancel_ = cancel;
    if (ok) {
        SetHelpText(ok, QStringLiteral("Click this button to save changes made."));
    }
    if (cancel) {
        SetHelpText(cancel, QStringLiteral("Click this button to close without saving changes."));
        // Cancel goes through close, so unsaved changes still bring the discard question.
        connect(cancel, &QAbstractButton::clicked, this, &QWidget::close);
    }
}

QAbstractButton* FullScreen::AddOkCancel(std::function<bool()> save, bool okEnabled) {
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setEnabled(okEnabled);
    SetOkCancel(ok, cancel);
    // A save that returns false leaves the screen open; a true one closes it without the discard
    // question.
    connect(ok, &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (save()) {
            CloseSaved();
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    body_->addLayout(buttons);
    return ok;
}

void FullScreen::SetHelpText(QWidget* control, const QString& text) {
    control->setProperty(kHelpProperty, text);
    if (context_.Conventions.ShowTips) {
        control->setToolTip(text);
    }
}

void FullScreen::ApplyListAppearance(QAbstractItemView* list, double fontSize) const {
    kvl::ApplyListAppearance(list, context_.Conventions, fontSize);
}

void FullScreen::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    PaintWallpaper(*this, wallpaper_);
}

void FullScreen::CheckOnLeave(QLineEdit* field, std::function<bool()> check) {
    leaveChecks_[field] = std::move(check);
    connect(field, &QObject::destroyed, this, [this, field] { leaveChecks_.erase(field); });
}

void FullScreen::MarkChanged(bool changed) {
    changed_ = changed;
    // This only enables: marking the screen unchanged leaves OK as it was.
    if (ok_ && changed) {
        ok_->setEnabled(true);
    }
}

void FullScreen::OpenOver(QWidget* mainWindow) {
    mainWindow_ = mainWindow;
    if (mainWindow) {
        setGeometry(mainWindow->geometry());
        if (mainWindow->isMaximized()) {
            showMaximized();
        } else {
            show();
        }
        // The main window stays hidden and disabled until ReturnToMainWindow gives it this
        // screen's size and place.
        mainWindow->setEnabled(false);
        mainWindow->hide();
    } else {
        show();
    }
}

bool FullScreen::RunModally() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The local loop runs until closeEvent emits Closed; a close that the user refuses does not
    // emit it.
    connect(this, &FullScreen::Closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
    return saved_;
}

void FullScreen::CloseSaved() {
    saved_ = true;
    close();
}

bool FullScreen::ConfirmDiscard() {
    const Message question{QStringLiteral("Are you sure you wish to discard changes?"),
                           context_.MessageTitle ? *context_.MessageTitle : windowTitle(),
                           MessageIcon::Question,
                           MessageButtons::YesNo,
                           Answer::No,
                           {}};
    return Prompts().Ask(question) == Answer::Yes;
}

void FullScreen::closeEvent(QCloseEvent* event) {
    // A No answer ignores the event and the screen stays open; Yes runs DiscardChanges first.
    if (!saved_ && changed_) {
        if (!ConfirmDiscard()) {
            event->ignore();
            return;
        }
        DiscardChanges();
    }
    event->accept();
    ReturnToMainWindow();
    if (context_.MessageTitle && !previousTitle_.isNull()) {
        *context_.MessageTitle = previousTitle_;
        previousTitle_ = QString();
    }
    Q_EMIT Closed();
}

void FullScreen::ReturnToMainWindow() {
    if (!mainWindow_) {
        return;
    }
    if (mainWindow_->isMinimized()) {
        mainWindow_->showNormal();
    }
    if (isMaximized()) {
        mainWindow_->showMaximized();
    } else {
        mainWindow_->setGeometry(geometry());
        mainWindow_->show();
    }
    mainWindow_->setEnabled(true);
}

void FullScreen::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape goes through Cancel when there is one, so it behaves exactly like clicking it.
        if (cancel_) {
            cancel_->click();
        } else {
            close();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter clicks a focused button. Otherwise, in mode 1, it clicks an enabled OK; failing
        // that, it moves on like Tab.
        QWidget* focused = QApplication::focusWidget();
        if (auto* button = qobject_cast<QAbstractButton*>(focused)) {
            button->click();
        } else if (context_.Conventions.EnterKeyMode == 1 && ok_ && ok_->isEnabled()) {
            ok_->click();
        } else {
            focusNextChild();
        }
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

void FullScreen::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Print) {
        PrintScreen();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void FullScreen::PrintScreen() {
    const bool printed = context_.PrintImage ? context_.PrintImage(*this) : PrintWindowImage(*this);
    if (!printed) {
        Prompts().Show(QStringLiteral("Error - form could not be printed!"),
                       QStringLiteral("Printer Error"), MessageIcon::Error);
    }
}

void FullScreen::FocusChanged(QWidget* old, QWidget* now) {
    const auto leaving = old ? leaveChecks_.find(old) : leaveChecks_.end();
    // The check runs only when the focus stays inside this visible screen and does not go to OK or
    // Cancel, so cancelling never has to pass it.
    if (leaving != leaveChecks_.end() && now && isAncestorOf(now) && isVisible() && now != ok_ &&
        now != cancel_) {
        QPointer<QWidget> field = old;
        // A failed check sends the focus back to the field once the change finishes; the guarded
        // pointer skips this if the field was deleted meanwhile.
        if (!leaving->second()) {
            // After this focus change has run its course.
            QTimer::singleShot(0, this, [field] {
                if (field) {
                    field->setFocus();
                }
            });
        }
    }
    // The field being left gets back the palette it had before it was highlighted.
    if (old && isAncestorOf(old)) {
        if (QLineEdit* field = TextFieldOf(old);
            field && field->property(kOwnPaletteProperty).isValid()) {
            field->setPalette(field->property(kOwnPaletteProperty).value<QPalette>());
            field->setProperty(kOwnPaletteProperty, QVariant());
        }
    }
    if (!now || !isAncestorOf(now)) {
        return;
    }
    helpLine_->setText(now->property(kHelpProperty).toString());
    if (QLineEdit* field = TextFieldOf(now)) {
        // Its palette and text are saved before it is painted with the focus colour.
        field->setProperty(kOwnPaletteProperty, field->palette());
        field->setProperty(kEntryTextProperty, field->text());
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, ColourFromValue(context_.Conventions.FocusBackColor));
        field->setPalette(palette);
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
}

} // namespace kvl
