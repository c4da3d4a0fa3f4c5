/*
 * Two screens for mailing team owners. EmailNamesScreen shows a check list of teams; on OK, Accept
 * applies the checks to a copy of the table and, when opened on its own, hands it to the mail
 * program, keeping the copy only when every step succeeds. EmailScreen holds the recipients,
 * subject, message and a list of attachments without duplicates. Its To: button replaces the
 * recipients only when a choice comes back, either from ChooseOwners or from a modal names screen.
 * Send passes everything to SendOwnerEmail and closes the screen on success, or focuses the field
 * the outcome points to. Both factory functions return null when the recipients cannot be loaded.
 */
#include "reports/ui/email_screen.h"

#include "league/league.h"
#include "program/ui/screen_context.h"
#include "reports/ui/report_option_pages.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvl {

EmailNamesScreen::EmailNamesScreen(ScreenContext context, Session& session,
                                   QList<EmailRecipient> table, bool forEmailScreen,
                                   QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("EmailNames"),
                 QStringLiteral("Select Owners to Send Email"), parent),
      session_(session), table_(std::move(table)), forEmailScreen_(forEmailScreen) {
    teams_ = new QListWidget(this);
    teams_->setObjectName(QStringLiteral("lstTeams"));
    ApplyListAppearance(teams_);
    for (const EmailRecipient& r : table_) {
        auto* item = new QListWidgetItem(r.TeamName, teams_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Opened from the e-mail screen it keeps that screen's selection; opened on its own it
        // checks every team that has an address.
        const bool on = forEmailScreen_ ? r.Selected : !r.Addresses.isEmpty();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(r.Addresses.join(QStringLiteral("; ")));
    }
    Body()->addWidget(teams_, 1);
    auto* row = new QHBoxLayout;
    auto* all = NamedButton(this, QStringLiteral("cmdSelectAll"), QStringLiteral("Select &All"));
    auto* clear = NamedButton(this, QStringLiteral("cmdClear"), QStringLiteral("&Clear"));
    row->addWidget(all);
    row->addWidget(clear);
    row->addStretch();
    Body()->addLayout(row);
    SetHelpText(teams_, QStringLiteral("Check the teams whose owners are to receive the email."));
    // Shared by Select All and Clear, which differ only in the state they set.
    const auto checkAll = [this](Qt::CheckState state) {
        for (int i = 0; i < teams_->count(); ++i) {
            teams_->item(i)->setCheckState(state);
        }
    };
    connect(all, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
    connect(clear, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
    // OK's result is Accept's result.
    AddOkCancel([this] { return Accept(); }, true);
}

EmailNamesScreen* EmailNamesScreen::ForMailProgram(Session& session, League& league) {
    const std::optional<QList<EmailRecipient>> table = LoadRecipients(league);
    if (!table) {
        return nullptr;
    }
    // false opens the screen on its own, so OK hands the choice to the mail program.
    return new EmailNamesScreen(ScreenContextOf(session), session, *table, false);
}

bool EmailNamesScreen::Accept() {
    QList<bool> checked;
    for (int i = 0; i < teams_->count(); ++i) {
        // Items were added in table_ order, so checked[i] belongs to table_[i].
        checked << (teams_->item(i)->checkState() == Qt::Checked);
    }
    // The changes are made on a copy, so a failed step leaves table_ as it was.
    QList<EmailRecipient> table = table_;
    if (!ApplyOwnerSelection(session_, table, checked)) {
        return false;
    }
    if (!forEmailScreen_ && !HandToMailProgram(session_, table)) {
        return false;
    }
    table_ = table;
    return true;
}

EmailScreen::EmailScreen(ScreenContext context, Session& session, QList<EmailRecipient> recipients,
                         const QString& subject, const QString& body,
                         const QStringList& attachments, QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("Email"), QStringLiteral("Email"), parent),
      session_(session), recipients_(std::move(recipients)) {
    auto* toRow = new QHBoxLayout;
    to_ = NamedButton(this, QStringLiteral("cmdTo"), QStringLiteral("To:"));
    toNames_ = new QLabel(this);
    toNames_->setObjectName(QStringLiteral("lblTo"));
    toNames_->setWordWrap(true);
    toRow->addWidget(to_);
    toRow->addWidget(toNames_, 1);
    Body()->addLayout(toRow);

    auto* subjectRow = new QHBoxLayout;
    auto* subjectLabel = new QLabel(QStringLiteral("Subject:"), this);
    subject_ = new QLineEdit(subject, this);
    subject_->setObjectName(QStringLiteral("txtSubject"));
    subjectLabel->setBuddy(subject_);
    subjectRow->addWidget(subjectLabel);
    subjectRow->addWidget(subject_, 1);
    Body()->addLayout(subjectRow);

    auto* bodyLabel = new QLabel(QStringLiteral("Message:"), this);
    Body()->addWidget(bodyLabel);
    body_ = new QPlainTextEdit(this);
    body_->setObjectName(QStringLiteral("txtBody"));
    bodyLabel->setBuddy(body_);
    body_->setPlainText(body);
    Body()->addWidget(body_, 3);

    Body()->addWidget(new QLabel(QStringLiteral("Attachments:"), this));
    auto* attachRow = new QHBoxLayout;
    attachments_ = new QListWidget(this);
    attachments_->setObjectName(QStringLiteral("lstAttachments"));
    ApplyListAppearance(attachments_);
    // Duplicate paths in the initial list are added only once.
    for (const QString& file : attachments) {
        if (attachments_->findItems(file, Qt::MatchExactly).isEmpty()) {
            attachments_->addItem(file);
        }
    }
    auto* attachButtons = new QVBoxLayout;
    auto* add = NamedButton(this, QStringLiteral("cmdAdd"), QStringLiteral("Attach File"));
    auto* remove = NamedButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    attachButtons->addWidget(add);
    attachButtons->addWidget(remove);
    attachButtons->addStretch();
    attachRow->addWidget(attachments_, 1);
    attachRow->addLayout(attachButtons);
    Body()->addLayout(attachRow, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    Body()->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    auto* ok = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Send"));
    auto* esc = NamedButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    Body()->addLayout(buttons);
    SetOkCancel(ok, esc);

    SetHelpText(to_, QStringLiteral("Choose the owners who receive this email."));
    SetHelpText(subject_, QStringLiteral("Enter a subject for this email."));
    SetHelpText(body_, QStringLiteral("Enter a message for this email."));
    SetHelpText(attachments_, QStringLiteral("Files sent with this email."));

    connect(to_, &QPushButton::clicked, this, &EmailScreen::ChooseTo);
    connect(add, &QPushButton::clicked, this, &EmailScreen::AddAttachment);
    connect(remove, &QPushButton::clicked, this, &EmailScreen::DeleteAttachment);
    connect(ok, &QPushButton::clicked, this, &EmailScreen::Send);
    // Fills the To: label from the initial recipients.
    ShowRecipients();
}

EmailScreen* EmailScreen::ForLeague(Session& session, League& league, const QString& subject,
                                    const QString& body, const QStringList& attachments) {
    const std::optional<QList<EmailRecipient>> table = LoadRecipients(league);
    if (!table) {
        return nullptr;
    }
    return new EmailScreen(ScreenContextOf(session), session, *table, subject, body, attachments);
}

QStringList EmailScreen::Attachments() const {
    QStringList files;
    for (int i = 0; i < attachments_->count(); ++i) {
        files << attachments_->item(i)->text();
    }
    return files;
}

void EmailScreen::ShowRecipients() {
    QStringList names;
    for (const EmailRecipient& r : recipients_) {
        if (r.Selected) {
            names << r.TeamName;
        }
    }
    toNames_->setText(names.join(QStringLiteral(", ")));
}

void EmailScreen::ChooseTo() {
    std::optional<QList<EmailRecipient>> chosen;
    if (ChooseOwners) {
        // A test can supply its own selection instead of opening a window.
        chosen = ChooseOwners(recipients_);
    } else {
        // A window of its own over this one, not a part of it.
        EmailNamesScreen names(ScreenContextOf(session_), session_, recipients_, true);
        // The names screen opens over this one at the same place and size.
        names.setGeometry(geometry());
        // Table is read only when the modal run was accepted; a cancel leaves the recipients
        // alone.
        if (names.RunModally()) {
            chosen = names.Table();
        }
    }
    if (chosen) {
        recipients_ = *chosen;
        ShowRecipients();
    }
}

void EmailScreen::AddAttachment() {
    const FileRequest request{QStringLiteral("Attach File"),
                              session_.ProgramFolder,
                              QString(),
                              {QStringLiteral("All files (*.*)")},
                              0};
    const std::optional<QString> path = Prompts().OpenFile(request);
    // A cancelled or empty choice adds nothing.
    if (!path || path->isEmpty()) {
        return;
    }
    // Files are compared by absolute path, so the same file reached by two relative paths counts
    // as a duplicate.
    const QString file = QFileInfo(*path).absoluteFilePath();
    if (!attachments_->findItems(file, Qt::MatchExactly).isEmpty()) {
        Prompts().Show(QStringLiteral("This file is already attached to this email."),
                       QStringLiteral("File Attachment"), MessageIcon::Information);
        return;
    }
    attachments_->addItem(file);
}

void EmailScreen::DeleteAttachment() {
    if (attachments_->count() == 0) {
        Prompts().Show(QStringLiteral("There are no files attached to delete."),
                       QStringLiteral("Delete Attachment"), MessageIcon::Information);
        return;
    }
    QListWidgetItem* item = attachments_->currentItem();
    // The current item must also be selected, so a file is deleted only when it is highlighted.
    if (!item || !item->isSelected()) {
        Prompts().Show(QStringLiteral("Please highlight a file to be deleted and then click the "
                                      "delete button."),
                       QStringLiteral("Delete Attachment"), MessageIcon::Information);
        return;
    }
    // Deleting a list item also removes it from the list widget.
    delete item;
}

void EmailScreen::Send() {
    const OwnerEmail mail{subject_->text(), body_->toPlainText(), Attachments(), recipients_};
    bool waiting = false;
    // SendOwnerEmail calls this before sending: it shows the notice and a wait cursor, then
    // handles pending non-input events so the notice is drawn.
    const EmailOutcome outcome = SendOwnerEmail(session_, mail, [this, &waiting] {
        status_->setText(QStringLiteral("Mail is now being sent - please wait......"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The cursor is restored only if it was set, keeping Qt's override-cursor stack balanced.
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
    status_->clear();
    switch (outcome) {
    case EmailOutcome::Sent:
        CloseSaved();
        break;
    case EmailOutcome::NoSubject:
        subject_->setFocus();
        break;
    case EmailOutcome::NoTeams:
        to_->setFocus();
        break;
    // Other outcomes leave the screen open as it is.
    default:
        break;
    }
}

} // namespace kvl
