#pragma once

#include "program/program_settings.h"

#include <QString>

#include <optional>

namespace kvl {

class Prompter;
class Session;

// What a settings screen may change, taken when it opens, so that a Cancel
// puts back exactly that: the settings as this run holds them (the recent
// leagues' order included, which the file may not have yet) and, when taken,
// the mail password of the secret store.
struct SettingsSnapshot {
    ProgramSettings Settings;
    std::optional<QString> MailPassword;
};

SettingsSnapshot TakeSettingsSnapshot(Session& session, bool withMailPassword);
// False when the secret store refused to take the password back.
bool RestoreSettingsSnapshot(Session& session, const SettingsSnapshot& snapshot);

// The Wallpaper value of an NFL team's picture: the team picture folder and
// the code (without its blank) + ".bmp", both as spelled on disk
// ("NFLBG/GB.bmp"). Empty when the program folder has no such file.
QString FindTeamWallpaper(const Session& session, const QString& teamCode);

// A lineup address as typed: true when it is empty or holds an "@";
// otherwise says so and returns false.
bool CheckLineupAddress(Prompter& prompts, const QString& address);

// A mail server as typed: true when it is empty or can be read as a server;
// otherwise says what is wrong and returns false.
bool CheckMailServerText(Prompter& prompts, const QString& text);

// System Options' OK: with direct mail, the server, display name and
// address must be present and the server readable; a lone secondary lineup
// address becomes the primary one; the settings are written. False (having
// said why) when a check refused or the file could not be written.
bool SaveSystemOptions(Session& session);

} // namespace kvl
