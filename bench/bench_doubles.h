#pragma once

#include "platform/error_report.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "program/session.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace kvl::bench {

// Answers every question No and swallows messages: a benchmark measures the
// work, never a dialog.
class QuietPrompter : public Prompter {
public:
    Answer Ask(const Message& message) override {
        return message.IsQuestion() ? Answer::No : Answer::Ok;
    }
    std::optional<QString> Input(const InputRequest&) override { return QString(); }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FileRequest&) override { return std::nullopt; }
};

class IgnoringErrorSink : public ErrorSink {
public:
    void Report(ErrorReport) override {}
};

// A session in a temporary program folder with doubles for every way out:
// the fixture a benchmark builds its files in.
template <class Answers = QuietPrompter>
struct BenchSession {
    BenchSession()
        : services{prompter, errors, clock, random, clipboard, sound, processes, secrets},
          session(services, dir.path()) {}
    QTemporaryDir dir;
    Answers prompter;
    IgnoringErrorSink errors;
    FixedClock clock{QDateTime(QDate(2022, 9, 11), QTime(13, 0))};
    SeededRandom random{1};
    MemoryClipboard clipboard;
    SilentSoundPlayer sound;
    PlainProcessLauncher processes;
    MemorySecretStore secrets;
    Services services;
    Session session;
};

} // namespace kvl::bench
