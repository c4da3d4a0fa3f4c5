/*
 * Builds the System Options screen. Its check boxes and radio buttons write each change straight
 * into the session's ProgramSettings, and its lineup-address and direct-mail fields are checked
 * and taken when the user leaves them. A snapshot of the settings is taken at construction, and
 * DiscardChanges puts it back. Save validates the lineup addresses, takes the mail fields, stores
 * the mail password through SetMailPassword and writes the options. The loading_ flag keeps the
 * handlers from treating the setChecked calls made while building as user changes.
 */
#include "app/ui/system_options_screen.h"

#include "league/league.h"
#include "platform/ui/scroll_page.h"
#include "program/mail_settings.h"
#include "program/session.h"
#include "program/ui/screen_context.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvl {
namespace {

// This is the length limit for the server, display-name and from-address fields. The lineup, user
// and password fields pass 0, which leaves the line edit's own limit.
constexpr int kMailFieldLength = 50;

} // namespace

SystemOptionsScreen::SystemOptionsScreen(Session& session, const League& league, QWidget* parent)
    : FullScreen(ScreenContextOf(session), QStringLiteral("SystemOptions"),
                 QStringLiteral("System Options"), parent),
      session_(session), opened_(TakeSettingsSnapshot(session, true)) {
    ProgramSettings& s = session_.Settings;
    // This holds the password the snapshot found, or empty when it holds none. TakeMailFields
    // compares against it to decide whether the store must be written.
    storedPassword_ = opened_.MailPassword.value_or(QString());

    // One column of groups that scrolls: the captions are long, and two
    // columns of them need more than the screen's design width.
    auto* columns = new QGridLayout;
    // The grid has a single column, and the four groups go in rows 0 to 3.
    Body()->addWidget(ScrollPage(columns, this), 1);

    auto* general = new QGroupBox(QStringLiteral("General Options"), this);
    general->setObjectName(QStringLiteral("fraGeneral"));
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(AddCheck(
        "chkOpen", QStringLiteral("Auto open last accessed league on startup"), s.OpenLastLeague,
        QStringLiteral("Open the league used last when the program starts")));
    generalLayout->addWidget(AddCheck(
        "chkMultipleProcessing", QStringLiteral("Process multiple leagues "), s.MultipleLeagues,
        QStringLiteral("Update standings and reports for several leagues in one run")));
    // For example, with an open league at week 2 this box is disabled; with no league open, or at
    // week 0 or 1, it can be changed.
    QCheckBox* quickScore = AddCheck(
        "chkQuickScore", QStringLiteral("Use Quick Score to enter weekly scores"), s.QuickScore,
        QStringLiteral("Enter each player's fantasy points instead of detail statistics"));
    // The way scores are entered is fixed once the season is past its first week.
    quickScore->setEnabled(!league.IsOpen() || league.Options.CurrentWeek <= 1);
    generalLayout->addWidget(quickScore);
    generalLayout->addWidget(AddCheck(
        "chkBackupOnExit", QStringLiteral("Backup reminder on exiting program"), s.BackupReminder,
        QStringLiteral("Offer a backup when leaving the program after data has changed")));
    generalLayout->addWidget(
        AddCheck("chkAutoImport", QStringLiteral("Automatically import stats after downloading"),
                 s.AutoImport,
                 QStringLiteral("Import the week's statistics as soon as they are downloaded")));
    generalLayout->addWidget(AddCheck(
        "chkDefensivePlayers", QStringLiteral("Include defensive players in the NFL player file"),
        s.IncludeDefensivePlayers,
        QStringLiteral("Keep individual defensive players (DL, LB, DB) in the NFL player file")));
    generalLayout->addWidget(AddCheck(
        "chkSuppressOverwrite", QStringLiteral("Suppress overwrite warning during reports"),
        s.SuppressOverwriteWarning,
        QStringLiteral("Overwrite an existing export file without asking")));
    columns->addWidget(general, 0, 0);

    auto* enter = new QGroupBox(QStringLiteral("Enter Key Option"), this);
    enter->setObjectName(QStringLiteral("fraEnterKey"));
    auto* enterLayout = new QVBoxLayout(enter);
    const QString enterCaptions[2] = {
        QStringLiteral("Treat the Enter key same as the Tab key (except for buttons)"),
        QStringLiteral("The Enter key processes the OK button (when form has an OK button)")};
    for (int i = 0; i < 2; ++i) {
        enterKey_[i] = new QRadioButton(enterCaptions[i], enter);
        enterKey_[i]->setObjectName(QStringLiteral("optEnterKey%1").arg(i));
        // EnterKeyMode 0 checks the first button and 1 the second; any other value leaves both
        // unchecked.
        enterKey_[i]->setChecked(s.EnterKeyMode == i);
        SetHelpText(enterKey_[i], QStringLiteral("What the Enter key does on the screens"));
        // Both buttons emit toggled when the choice moves, and only the one being switched on
        // writes its index.
        connect(enterKey_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !loading_) {
                session_.Settings.EnterKeyMode = i;
                MarkChanged();
            }
        });
        enterLayout->addWidget(enterKey_[i]);
    }
    enterLayout->addStretch();
    columns->addWidget(enter, 1, 0);

    auto* lineups = new QGroupBox(QStringLiteral("Starting Lineups via Email Options"), this);
    lineups->setObjectName(QStringLiteral("fraLineupEmail"));
    auto* lineupLayout = new QFormLayout(lineups);
    const char* lineupNames[2] = {"txtLineupEmail", "txtLineupEmail2"};
    QString* lineupSettings[2] = {&s.LineupEmail1, &s.LineupEmail2};
    const QString lineupCaptions[2] = {QStringLiteral("Primary Email"),
                                       QStringLiteral("Secondary Email")};
    for (int i = 0; i < 2; ++i) {
        // A length of 0 gives these address fields no limit of their own.
        QLineEdit* field =
            AddField(lineupNames[i],
                     QStringLiteral("The address owners' starting lineups are forwarded to"), 0);
        field->setText(*lineupSettings[i]);
        lineupEmail_[i] = field;
        connect(field, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
        // On leaving, a valid address is stored trimmed and shown trimmed. An invalid one makes
        // the check return false, and the setting keeps its old value.
        CheckOnLeave(field, [this, field, i] {
            if (!CheckLineupAddress(Prompts(), field->text())) {
                return false;
            }
            QString& setting =
                i == 0 ? session_.Settings.LineupEmail1 : session_.Settings.LineupEmail2;
            setting = field->text().trimmed();
            field->setText(setting);
            return true;
        });
        lineupLayout->addRow(lineupCaptions[i], field);
    }
    lineupLayout->addRow(AddCheck(
        "chkRequirePassword", QStringLiteral("Require password from owners when submitting lineup"),
        s.RequireLineupPassword,
        QStringLiteral("Owners give their password on the lineup web page")));
    lineupLayout->addRow(AddCheck(
        "chkDefaultStatus", QStringLiteral("Default starter/reserve status from previous week"),
        s.LineupStatusFromPreviousWeek,
        QStringLiteral("The lineup web pages start from last week's starters and reserves")));
    columns->addWidget(lineups, 2, 0);

    auto* mail = new QGroupBox(QStringLiteral("Email Options"), this);
    mail->setObjectName(QStringLiteral("fraEmail"));
    auto* mailLayout = new QVBoxLayout(mail);
    const QString emailCaptions[2] = {QStringLiteral("Start default Email client"),
                                      QStringLiteral("Email directly from program")};
    for (int i = 0; i < 2; ++i) {
        email_[i] = new QRadioButton(emailCaptions[i], mail);
        email_[i]->setObjectName(QStringLiteral("optEmail%1").arg(i));
        email_[i]->setChecked(s.EmailMethod == i);
        SetHelpText(email_[i], QStringLiteral("How the program sends e-mail"));
        connect(email_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !loading_) {
                session_.Settings.EmailMethod = i;
                // The mail fields follow the chosen method at once.
                ShowDirectMail();
                MarkChanged();
            }
        });
        mailLayout->addWidget(email_[i]);
    }
    auto* mailForm = new QFormLayout;
    mailServer_ = AddField("txtMailServer",
                           QStringLiteral("The mail server: a host name, optionally with \":\" and "
                                          "a port"),
                           kMailFieldLength);
    fromDisplayName_ =
        AddField("txtFromDisplayName",
                 QStringLiteral("The name mail from the program is sent under"), kMailFieldLength);
    fromEmail_ =
        AddField("txtFromEmail", QStringLiteral("The address mail from the program is sent from"),
                 kMailFieldLength);
    mailUser_ = AddField("txtMailUser",
                         QStringLiteral("The user name the mail server asks for (empty when it "
                                        "asks for none)"),
                         0);
    mailPassword_ = AddField("txtMailPassword",
                             QStringLiteral("The mail server's password; kept in the desktop's "
                                            "password store, never in the settings file"),
                             0);
    // The password field hides what is typed.
    mailPassword_->setEchoMode(QLineEdit::Password);
    mailServer_->setText(s.MailServer);
    fromDisplayName_->setText(s.FromDisplayName);
    fromEmail_->setText(s.FromEmail);
    mailUser_->setText(s.MailUser);
    mailPassword_->setText(storedPassword_);
    const std::pair<QString, QLineEdit*> rows[5] = {
        {QStringLiteral("Mail Server:"), mailServer_},
        {QStringLiteral("From Display Name:"), fromDisplayName_},
        {QStringLiteral("From Email Address:"), fromEmail_},
        {QStringLiteral("User Name:"), mailUser_},
        {QStringLiteral("Password:"), mailPassword_}};
    for (const auto& row : rows) {
        QLineEdit* field = row.second;
        const QString& caption = row.first;
        auto* label = new QLabel(caption, mail);
        label->setBuddy(field);
        mailForm->addRow(label, field);
        // Each label and field joins directMail_, so ShowDirectMail enables or disables the whole
        // form together.
        directMail_ << label << field;
        connect(field, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
        CheckOnLeave(field, [this, field] {
            // Only the server field has its own check. Leaving any of the five fields then takes
            // all four text fields and the password, not just the one left.
            if (field == mailServer_ && !CheckMailServerText(Prompts(), field->text())) {
                return false;
            }
            TakeMailFields();
            return true;
        });
    }
    mailLayout->addLayout(mailForm);
    columns->addWidget(mail, 3, 0);
    // This sets the form's first enabled state from the stored method, because the toggled
    // handlers skip their work while loading.
    ShowDirectMail();

    AddOkCancel([this] { return Save(); }, false);
    // From here on, toggles count as user changes.
    loading_ = false;
}

QCheckBox* SystemOptionsScreen::AddCheck(const char* name, const QString& caption, bool& setting,
                                         const QString& help) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(setting);
    SetHelpText(box, help);
    // setting refers into session_.Settings, so each toggle writes the live setting at once, and
    // Cancel relies on DiscardChanges to undo it.
    connect(box, &QCheckBox::toggled, this, [this, &setting](bool on) {
        if (!loading_) {
            setting = on;
            MarkChanged();
        }
    });
    return box;
}

QLineEdit* SystemOptionsScreen::AddField(const char* name, const QString& help, int maxLength) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    // A maxLength of 0 or less sets no limit.
    if (maxLength > 0) {
        field->setMaxLength(maxLength);
    }
    SetHelpText(field, help);
    return field;
}

void SystemOptionsScreen::ShowDirectMail() {
    // Only EmailMethod 1, mailing directly from the program, enables the server, sender, user and
    // password rows.
    const bool direct = session_.Settings.EmailMethod == 1;
    for (QWidget* w : directMail_) {
        w->setEnabled(direct);
    }
}

void SystemOptionsScreen::TakeMailFields() {
    ProgramSettings& s = session_.Settings;
    QLineEdit* fields[4] = {mailServer_, fromDisplayName_, fromEmail_, mailUser_};
    QString* settings[4] = {&s.MailServer, &s.FromDisplayName, &s.FromEmail, &s.MailUser};
    for (int i = 0; i < 4; ++i) {
        *settings[i] = fields[i]->text().trimmed();
        // A field is rewritten only when trimming changed it, so an untouched field keeps its
        // cursor and undo history.
        if (fields[i]->text() != *settings[i]) {
            fields[i]->setText(*settings[i]);
        }
    }
    // Blanks may belong to a password: it is kept exactly as typed.
    const QString password = s.MailUser.isEmpty() ? QString() : mailPassword_->text();
    // With no user name the password is taken as empty, so clearing the user name clears the
    // stored password. The store is written only when the password changed. On failure
    // storedPassword_ stays as it was, so the next call tries again.
    if (password != storedPassword_) {
        if (SetMailPassword(session_, password)) {
            storedPassword_ = password;
        } else {
            ErrMsg(session_.Errors(), objectName(), ErrPermissionDenied,
                   QStringLiteral("The mail password could not be kept in the secret store."));
        }
    }
}

bool SystemOptionsScreen::Save() {
    for (int i = 0; i < 2; ++i) {
        // Both lineup addresses are checked before anything is written, and the first bad one gets
        // the focus.
        if (!CheckLineupAddress(Prompts(), lineupEmail_[i]->text())) {
            lineupEmail_[i]->setFocus();
            return false;
        }
    }
    session_.Settings.LineupEmail1 = lineupEmail_[0]->text().trimmed();
    session_.Settings.LineupEmail2 = lineupEmail_[1]->text().trimmed();
    TakeMailFields();
    // When writing fails, Save returns false with the lineup and mail values already taken into
    // the settings.
    if (!SaveSystemOptions(session_)) {
        return false;
    }
    // The fields show the stored, trimmed addresses, and the screen no longer counts as changed.
    lineupEmail_[0]->setText(session_.Settings.LineupEmail1);
    lineupEmail_[1]->setText(session_.Settings.LineupEmail2);
    MarkChanged(false);
    return true;
}

void SystemOptionsScreen::DiscardChanges() {
    // This puts back the settings snapshot taken at construction, undoing the changes the toggles
    // and fields wrote directly.
    if (!RestoreSettingsSnapshot(session_, opened_)) {
        ErrMsg(session_.Errors(), objectName(), ErrPermissionDenied,
               QStringLiteral("The mail password could not be put back in the secret store."));
    }
}

} // namespace kvl
