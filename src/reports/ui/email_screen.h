#pragma once

#include "platform/ui/full_screen.h"
#include "reports/owner_email.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kvl {

class League;

// "Select Owners to Send Email": a check box per team. Opened from the
// e-mail screen it checks the teams selected there and hands the choice
// back; opened on its own it checks every team with an address and, on OK,
// hands the addresses to the user's mail program.
//
// Controls: lstTeams (the check list), cmdSelectAll, cmdClear, cmdOK,
// cmdCancel.
class EmailNamesScreen : public FullScreen {
    Q_OBJECT
public:
    EmailNamesScreen(ScreenContext context, Session& session, QList<EmailRecipient> table,
                     bool forEmailScreen, QWidget* parent = nullptr);

    // Built from the open league's teams; null (after the error report) when
    // they cannot be read.
    static EmailNamesScreen* ForMailProgram(Session& session, League& league);

    const QList<EmailRecipient>& Table() const { return table_; }

private:
    bool Accept();

    Session& session_;
    QList<EmailRecipient> table_;
    bool forEmailScreen_;
    QListWidget* teams_;
};

// "Email": a message to the owners with attachments, sent directly through
// the mail server.
//
// Controls: cmdTo ("To:") with lblTo (the chosen teams), txtSubject,
// txtBody, lstAttachments, cmdAdd, cmdDelete, cmdOK, cmdEsc, lblStatus (the
// sending notice).
class EmailScreen : public FullScreen {
    Q_OBJECT
public:
    EmailScreen(ScreenContext context, Session& session, QList<EmailRecipient> recipients,
                const QString& subject = {}, const QString& body = {},
                const QStringList& attachments = {}, QWidget* parent = nullptr);

    // The screen for the open league's owners; null (after the error report)
    // when the teams cannot be read.
    static EmailScreen* ForLeague(Session& session, League& league, const QString& subject = {},
                                  const QString& body = {}, const QStringList& attachments = {});

    // The owner selection; runs the screen modally unless a test gives its
    // own. Returns the new table, or nothing when cancelled.
    std::function<std::optional<QList<EmailRecipient>>(const QList<EmailRecipient>&)> ChooseOwners;

    const QList<EmailRecipient>& Recipients() const { return recipients_; }
    QStringList Attachments() const;

private:
    void ChooseTo();
    void AddAttachment();
    void DeleteAttachment();
    void Send();
    void ShowRecipients();

    Session& session_;
    QList<EmailRecipient> recipients_;
    QPushButton* to_;
    QLabel* toNames_;
    QLineEdit* subject_;
    QPlainTextEdit* body_;
    QListWidget* attachments_;
    QLabel* status_;
};

} // namespace kvl
