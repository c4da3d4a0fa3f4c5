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

// "Check For New Update". The check runs on a worker thread, so the window
// keeps answering while it connects and downloads; its questions and the
// notes come back to the window's thread and wait for the user there.
class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    // `flow` speaks through `prompter`, which must be this window's
    // Prompts(); Start() has already run.
    UpdateWindow(UpdateFlow& flow, Prompter& prompter, QWidget* parent = nullptr);
    ~UpdateWindow() override;

    // A prompter for the flow that hands every message to `target` on the
    // window's thread and waits for the answer.
    Prompter& Prompts();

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
    class CrossThreadPrompter;

    UpdateFlow& flow_;
    std::unique_ptr<CrossThreadPrompter> crossThread_;
    QLabel* message_;
    QProgressBar* progress_;
    QPushButton* check_;
    QPushButton* cancel_;
    QPointer<QThread> running_;
};

} // namespace kvl
