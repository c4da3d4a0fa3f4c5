#pragma once

#include "platform/ui/full_screen.h"
#include "program/program_settings.h"
#include "program/session.h"

namespace kvl {

// What a full-size screen opened in this session needs: its prompter, the
// screen conventions of the settings and the message-box title to set.
inline ScreenContext ScreenContextOf(Session& session) {
    return ScreenContext{
        session.Prompts(), ConventionsOf(session.Settings), &session.MessageTitle, {}};
}

} // namespace kvl
