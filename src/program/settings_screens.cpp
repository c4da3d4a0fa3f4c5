/*
 * Supports the settings screens. It snapshots and restores the settings and, optionally, the mail
 * password so that Cancel can undo edits. It finds a team's wallpaper bitmap as spelled on disk,
 * and validates typed lineup addresses and mail servers, warning through the prompter. It also
 * runs System Options' save, which checks the direct-mail fields, moves a lone second lineup
 * address up, and writes the settings file.
 */
#include "program/settings_screens.h"

#include "platform/file_store.h"
#include "program/mail_settings.h"
#include "program/session.h"

#include <QFileInfo>

namespace kvl {

SettingsSnapshot TakeSettingsSnapshot(Session& session, bool withMailPassword) {
    // The password stays nullopt unless requested, so a restore of this snapshot leaves the secret
    // store untouched.
    SettingsSnapshot snapshot{session.Settings, std::nullopt};
    if (withMailPassword) {
        snapshot.MailPassword = MailPassword(session);
    }
    return snapshot;
}

bool RestoreSettingsSnapshot(Session& session, const SettingsSnapshot& snapshot) {
    session.Settings = snapshot.Settings;
    // The store is written only when its current password differs, and that write's result becomes
    // the return value.
    if (snapshot.MailPassword && MailPassword(session) != *snapshot.MailPassword) {
        return SetMailPassword(session, *snapshot.MailPassword);
    }
    return true;
}

QString FindTeamWallpaper(const Session& session, const QString& teamCode) {
    // FindFileNoCase is used for both the folder and the file, so case on disk does not matter.
    // The returned path uses the names as the disk spells them.
    const QString folder =
        FindFileNoCase(session.ProgramFolder, QString::fromLatin1(kTeamPictureFolder));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return {};
    }
    // The code is trimmed first, so "GB " looks for "GB.bmp".
    const QString file = FindFileNoCase(folder, teamCode.trimmed() + QStringLiteral(".bmp"));
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        return {};
    }
    // The result is relative to the program folder, for example "NFLBG/GB.bmp".
    return QFileInfo(folder).fileName() + u'/' + QFileInfo(file).fileName();
}

bool CheckLineupAddress(Prompter& prompts, const QString& address) {
    const QString trimmed = address.trimmed();
    // The only test is whether an '@' is present; an empty address is accepted.
    if (trimmed.isEmpty() || trimmed.contains(u'@')) {
        return true;
    }
    prompts.Show(
        QStringLiteral("Email does not contain an '@' symbol, this is not a valid email address."),
        QStringLiteral("Invalid Email Address"), MessageIcon::Warning);
    return false;
}

bool CheckMailServerText(Prompter& prompts, const QString& text) {
    if (text.trimmed().isEmpty()) {
        return true;
    }
    QString why;
    // On failure ParseMailServer fills `why`, and the warning below starts with that reason.
    if (ParseMailServer(text, &why)) {
        return true;
    }
    prompts.Show(why + QStringLiteral(" Enter a host name, optionally followed by \":\" and a port "
                                      "(mail.example.com:587), or smtp:// or smtps:// before it."),
                 QStringLiteral("Invalid Mail Server"), MessageIcon::Warning);
    return false;
}

bool SaveSystemOptions(Session& session) {
    ProgramSettings& s = session.Settings;
    // Method 1 is the direct-mail option named in the warning. Other methods skip these field
    // checks.
    if (s.EmailMethod == 1) {
        if (s.MailServer.trimmed().isEmpty() || s.FromEmail.trimmed().isEmpty() ||
            s.FromDisplayName.trimmed().isEmpty()) {
            session.Prompts().Show(
                QStringLiteral("Mail Server, From Display Name and From Email Address fields must "
                               "be present when using the direct email option!"),
                QStringLiteral("Missing Fields"), MessageIcon::Warning);
            return false;
        }
        if (!CheckMailServerText(session.Prompts(), s.MailServer)) {
            return false;
        }
    }
    // If the primary is blank and the secondary is "a@b", the primary becomes "a@b" and the
    // secondary is cleared. This happens before WriteIni so that the file holds the moved values.
    if (s.LineupEmail1.trimmed().isEmpty() && !s.LineupEmail2.trimmed().isEmpty()) {
        s.LineupEmail1 = s.LineupEmail2;
        s.LineupEmail2.clear();
    }
    // The write's success is the function's result, so a failed write keeps the screen from
    // treating the save as done.
    return WriteIni(session);
}

} // namespace kvl
