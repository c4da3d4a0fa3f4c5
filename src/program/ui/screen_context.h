#pragma once

#include "platform/ui/full_screen.h"
#include "platform/ui/list_appearance.h"
#include "program/program_settings.h"
#include "program/session.h"

namespace kvl {

// What a full-size screen opened in this session needs: its prompter, the
// screen conventions of the settings and the message-box title to set.
inline ScreenContext ScreenContextOf(Session& session) {
    return ScreenContext{session.Prompts(),
                         ConventionsOf(session.Settings),
                         &session.MessageTitle,
                         {},
                         WallpaperPath(session, session.Settings.Wallpaper)};
}

// Gives every list control of a dialog the list settings, now and as it
// shows more. Every dialog with a list calls it once, when it is built.
inline void ApplyListAppearance(QWidget* dialog, const Session& session) {
    KeepListAppearance(dialog, ConventionsOf(session.Settings));
}

} // namespace kvl
