#pragma once

#include "platform/ui/full_screen.h"
#include "program/settings_screens.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kvl {

class League;
class Session;

// System Options: how the program behaves (start-up, several leagues,
// score entry, reminders, the Enter key, lineup mail and how mail is sent).
// Choices take effect in memory at once; OK writes them, Cancel puts back
// the settings as they were when the screen opened.
class SystemOptionsScreen : public FullScreen {
    Q_OBJECT
public:
    SystemOptionsScreen(Session& session, const League& league, QWidget* parent = nullptr);

    // OK: the checks, then the settings file. False keeps the screen open.
    bool Save();

protected:
    void DiscardChanges() override;

private:
    QCheckBox* AddCheck(const char* name, const QString& caption, bool& setting,
                        const QString& help);
    QLineEdit* AddField(const char* name, const QString& help, int maxLength);
    void ShowDirectMail();
    // Stores the mail fields as typed, trimmed.
    void TakeMailFields();

    Session& session_;
    SettingsSnapshot opened_;
    bool loading_ = true;
    QRadioButton* enterKey_[2] = {};
    QRadioButton* email_[2] = {};
    QLineEdit* lineupEmail_[2] = {};
    QLineEdit* mailServer_;
    QLineEdit* fromDisplayName_;
    QLineEdit* fromEmail_;
    QLineEdit* mailUser_;
    QLineEdit* mailPassword_;
    QList<QWidget*> directMail_; // the mail fields and their labels
    QString storedPassword_;
};

} // namespace kvl
