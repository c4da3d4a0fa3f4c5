#pragma once

#include "platform/prompter.h"

#include <QDialog>
#include <QPointer>
#include <QThread>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kvl {

class UpdateFlow;

// "Update Notes": the installer's notes, read-only, with one close button.
class UpdateNotesDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateNotesDialog(const QString& notes, QWidget* parent = nullptr);
};

// The updater's message boxes: the questions that name a help topic get a
// Help button that opens the program's help pages and keeps the question up.
class UpdatePrompter : public Prompter {
public:
    UpdatePrompter(std::function<QWidget*()> parent, std::function<void(const QString&)> openHelp)
        : parent_(std::move(parent)), openHelp_(std::move(openHelp)) {}
    Answer Ask(const Message& message) override;
    std::optional<QString> Input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FileRequest&) override { return std::nullopt; }

private:
    std::function<QWidget*()> parent_;
    std::function<void(const QString&)> openHelp_;
};

// Hands every message box to `target` on the thread of `home` (the
// window's) and waits for the answer there, so the updater's steps may run
// on a worker thread.
class GuiThreadPrompter : public Prompter {
public:
    GuiThreadPrompter(QObject* home, Prompter& target) : home_(home), target_(target) {}
    Answer Ask(const Message& message) override;
    std::optional<QString> Input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FileRequest&) override { return std::nullopt; }

private:
    QObject* home_;
    Prompter& target_;
};

// "Check For New Update". The check runs on a worker thread, so the window
// keeps answering while it connects and downloads; its questions and the
// notes come back to the window's thread and wait for the user there.
class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    // `flow` has started; its prompter must be a GuiThreadPrompter for this
    // window's thread.
    explicit UpdateWindow(UpdateFlow& flow, QWidget* parent = nullptr);
    ~UpdateWindow() override;

    // Whether a check is running (for tests).
    bool Busy() const { return running_ && !running_->isFinished(); }

public Q_SLOTS:
    void ShowMessage(const QString& text);
    void ShowProgress(qint64 received, qint64 total);
    void ShowNotes(const QString& notes);

protected:
    void reject() override;

private:
    void Check();
    UpdateFlow& flow_;
    QLabel* message_;
    QProgressBar* progress_;
    QPushButton* check_;
    QPushButton* cancel_;
    QPointer<QThread> running_;
};

} // namespace kvl
