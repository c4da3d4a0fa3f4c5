#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/error_report.h"
#include "platform/net_clients.h"
#include "platform/process_launcher.h"
#include "platform/prompter.h"
#include "platform/random_source.h"
#include "platform/secret_store.h"
#include "platform/sound_player.h"

namespace kvl {

// The program's ways out to the world, handed to the code that needs them.
// Each front end fills it with real implementations; tests with doubles.
struct Services {
    Prompter& Prompts;
    ErrorSink& Errors;
    const Clock& Time;
    RandomSource& Random;
    Clipboard& Clip;
    SoundPlayer& Sound;
    ProcessLauncher& Processes;
    SecretStore& Secrets;
    HttpClient* Http = nullptr;
    FtpClient* Ftp = nullptr;
    SmtpClient* Smtp = nullptr;
};

} // namespace kvl
