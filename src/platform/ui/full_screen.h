#pragma once

#include "platform/prompter.h"
#include "platform/screen_conventions.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QAbstractButton;
class QAbstractItemView;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kvl {

QColor ColourFromValue(int64_t bgr);

// What a screen needs from the program around it.
struct ScreenContext {
    Prompter& Prompts;
    ScreenConventions Conventions;
    QString* MessageTitle = nullptr; // the title of message boxes, set while the screen is open
    // Prints an image of the screen; false when it could not. Empty: the
    // printer dialog and the system printer.
    std::function<bool(QWidget&)> PrintImage;
    // The full path of the picture behind the screen; empty for none.
    QString Wallpaper;
};

// Prints an image of a window through the printer dialog.
bool PrintWindowImage(QWidget& window);

// The base of every full-size screen: it takes the main window's place and
// gives it back on closing, and carries the conventions all screens share.
// Esc is Cancel; Enter moves to the next field or presses OK by the
// EnterKeyMode setting (Enter on a button presses that button); a focused
// text field shows the focus colour with its text selected; the help line
// at the bottom shows the focused control's help text; a screen with unsaved
// changes asks before it closes; Print Screen prints the screen.
class FullScreen : public QWidget {
    Q_OBJECT
public:
    FullScreen(ScreenContext context, const QString& objectName, const QString& caption,
               QWidget* parent = nullptr);
    ~FullScreen() override;

    // The screen's own controls go here, above the help line.
    QVBoxLayout* Body() const { return body_; }
    QLabel* HelpLine() const { return helpLine_; }

    // The OK and Cancel buttons; Cancel closes the screen (asking first when
    // there are unsaved changes). OK is the subclass's to connect.
    void SetOkCancel(QAbstractButton* ok, QAbstractButton* cancel);
    // Adds OK (cmdOK) and Cancel (cmdCancel) at the foot of the body: OK runs
    // `save` and closes the screen when it succeeds. OK starts enabled only
    // when `okEnabled` (a screen enables it with its first change).
    QAbstractButton* AddOkCancel(std::function<bool()> save, bool okEnabled);
    // The control's help text: shown on the help line, and as its tip when
    // tips are on.
    void SetHelpText(QWidget* control, const QString& text);
    // Every list control of the screen takes the list settings when it is
    // first shown; this gives them again to one list, at another size when
    // `fontSize` is above 0.
    void ApplyListAppearance(QAbstractItemView* list, double fontSize = 0) const;
    // The picture painted behind the screen; null for none.
    const QPixmap& Wallpaper() const { return wallpaper_; }

    // Runs `check` when the focus leaves `field` for another control of the
    // screen; a check that fails (having said why) keeps the focus in the
    // field. Leaving for Cancel, for OK (whose save checks again), for
    // another window or by closing checks nothing: a field never traps the
    // user.
    void CheckOnLeave(QLineEdit* field, std::function<bool()> check);

    void MarkChanged(bool changed = true);
    // Asks whether the unsaved changes may be dropped; true for Yes.
    bool ConfirmDiscard();
    bool IsChanged() const { return changed_; }

    // Takes the main window's state, position and size, hides and disables
    // it, and shows itself; on closing the main window comes back where the
    // screen was.
    void OpenOver(QWidget* mainWindow);
    // Closes without the discard question (after OK has saved).
    void CloseSaved();
    bool WasSaved() const { return saved_; }
    // Shows the screen as a modal dialog and returns when it closes: true
    // when it closed through OK.
    bool RunModally();

    const ScreenConventions& Conventions() const { return context_.Conventions; }
    Prompter& Prompts() const { return context_.Prompts; }

Q_SIGNALS:
    void Closed();

protected:
    // The user confirmed discarding the changes: undo what was already
    // applied in memory.
    virtual void DiscardChanges() {}

    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FocusChanged(QWidget* old, QWidget* now);
    void ReturnToMainWindow();
    void PrintScreen();

    ScreenContext context_;
    QString previousTitle_;
    QVBoxLayout* body_;
    QLabel* helpLine_;
    QPointer<QAbstractButton> ok_;
    QPointer<QAbstractButton> cancel_;
    QPointer<QWidget> mainWindow_;
    QPixmap wallpaper_;
    std::map<QObject*, std::function<bool()>> leaveChecks_;
    bool changed_ = false;
    bool saved_ = false;
};

} // namespace kvl
