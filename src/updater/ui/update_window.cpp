/*
 * Qt widgets for the updater: a read-only notes dialog, a message-box prompter with an optional
 * Help button, a prompter that moves questions onto the GUI thread, and the update window. The
 * window runs UpdateFlow::CheckForUpdate on a worker QThread. The flow's messages and progress
 * come back as queued calls, while its questions and notes block the worker until the user answers
 * on the window's thread. When the worker ends, the window accepts and closes.
 */
#include "updater/ui/update_window.h"

#include "platform/ui/message_box.h"
#include "updater/update_flow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {

UpdateNotesDialog::UpdateNotesDialog(const QString& notes, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNotes"));
    setWindowTitle(QStringLiteral("Update Notes"));
    auto* text = new QPlainTextEdit(notes, this);
    text->setObjectName(QStringLiteral("txtNotes"));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    resize(520, 360);
}

// Builds one box per question; parent_ is called each time, so a window set after construction
// becomes the parent.
Answer UpdatePrompter::Ask(const Message& message) {
    QMessageBox box(MessageBoxIcon(message.Icon), message.Title, message.Text,
                    MessageBoxButtons(message.Buttons), parent_ ? parent_() : nullptr);
    QPushButton* help = nullptr;
    if (!message.HelpTopic.isEmpty() && openHelp_) {
        help = box.addButton(QMessageBox::Help);
    }
    if (message.DefaultButton == Answer::No) {
        box.setDefaultButton(QMessageBox::No);
    }
    // Help does not answer the question: the topic is opened and the same box is shown again until
    // another button is pressed.
    for (;;) {
        const int button = box.exec();
        if (help && box.clickedButton() == help) {
            openHelp_(message.HelpTopic);
            continue;
        }
        return MessageBoxAnswer(button, message.Buttons);
    }
}

Answer GuiThreadPrompter::Ask(const Message& message) {
    // A blocking queued call to the object's own thread would wait on itself forever, so the home
    // thread asks directly.
    if (QThread::currentThread() == home_->thread()) {
        return target_.Ask(message);
    }
    // Stays Cancel if the queued call never runs.
    Answer answer = Answer::Cancel;
    QMetaObject::invokeMethod(
        home_, [&] { answer = target_.Ask(message); }, Qt::BlockingQueuedConnection);
    return answer;
}

UpdateWindow::UpdateWindow(UpdateFlow& flow, QWidget* parent) : QDialog(parent), flow_(flow) {
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Check For New Update"));
    message_ = new QLabel(QString::fromLatin1(kUpdateStartMessage), this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    message_->setFrameShape(QFrame::StyledPanel);
    message_->setMinimumHeight(48);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prgDownload"));
    progress_->setVisible(false);
    check_ = new QPushButton(QStringLiteral("Check For Update"), this);
    check_->setObjectName(QStringLiteral("cmdCheck"));
    check_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* manual = new QLabel(
        QStringLiteral("You can also look for updates yourself on the Korvella web site, "
                       "https://korvella.net."),
        this);
    manual->setObjectName(QStringLiteral("lblManual"));
    manual->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(progress_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(check_);
    row->addWidget(cancel_);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(manual);
    setMinimumWidth(420);

    connect(check_, &QPushButton::clicked, this, &UpdateWindow::Check);
    connect(cancel_, &QPushButton::clicked, this, &UpdateWindow::reject);

    // The flow calls these from the worker thread. Messages and progress are queued and return at
    // once, with each capture holding its own copy of the values.
    flow_.OnMessage = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { ShowMessage(text); }, Qt::QueuedConnection);
    };
    flow_.OnProgress = [this](qint64 received, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, received, total] { ShowProgress(received, total); }, Qt::QueuedConnection);
    };
    // Notes block the worker until the dialog is closed, so kvl is started again only after the
    // user has read them. On the window's own thread the dialog is shown directly, since a
    // blocking call there would deadlock.
    flow_.ShowNotes = [this](const QString& notes) {
        if (QThread::currentThread() == thread()) {
            ShowNotes(notes);
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, notes] { ShowNotes(notes); }, Qt::BlockingQueuedConnection);
    };
}

// Waits for a running check so the worker never calls back into a destroyed window; running_
// becomes null once the finished thread is deleted.
UpdateWindow::~UpdateWindow() {
    if (running_) {
        running_->wait();
    }
}

void UpdateWindow::ShowMessage(const QString& text) {
    message_->setText(text);
}

void UpdateWindow::ShowProgress(qint64 received, qint64 total) {
    progress_->setVisible(true);
    // The bar counts in kilobytes so that large sizes fit its int range.
    progress_->setMaximum(int(std::max<qint64>(1, total / 1024)));
    progress_->setValue(int(std::min(received, total) / 1024));
}

void UpdateWindow::ShowNotes(const QString& notes) {
    UpdateNotesDialog dialog(notes, this);
    dialog.exec();
}

void UpdateWindow::Check() {
    // Both buttons stay off for the rest of the window's life; the window closes when the check
    // ends.
    check_->setEnabled(false);
    cancel_->setEnabled(false);
    // The flow's calls back into the window are queued or blocking, so it
    // may run beside the window's event loop.
    auto* job = QThread::create([this] { flow_.CheckForUpdate(); });
    running_ = job;
    // Whatever the outcome, the finished thread is freed on the window's event loop and the dialog
    // accepts.
    connect(job, &QThread::finished, this, [this, job] {
        job->deleteLater();
        QDialog::accept();
    });
    job->start();
}

// Escape, the title bar's close and the Cancel button all come here.
void UpdateWindow::reject() {
    // A running check finishes its step first; it ends the window itself.
    if (Busy()) {
        return;
    }
    QDialog::reject();
}

} // namespace kvl
