#pragma once

// A program session for fuzz targets: a fresh temporary program folder and
// seams that never wait. Every question gets its default answer (Yes where a
// question has none), every input box is cancelled, every report is dropped.

#include "platform/services.h"
#include "program/session.h"

#include <memory>

namespace kvl::fuzz {

class DefaultAnswers : public Prompter {
public:
    Answer Ask(const Message& m) override {
        if (m.DefaultButton) {
            return *m.DefaultButton;
        }
        return m.Buttons == MessageButtons::YesNo || m.Buttons == MessageButtons::YesNoCancel
                   ? Answer::Yes
                   : Answer::Ok;
    }
    std::optional<QString> Input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FileRequest&) override { return std::nullopt; }
};

class DroppedErrors : public ErrorSink {
public:
    void Report(ErrorReport) override {}
};

class NoProcesses : public ProcessLauncher {
public:
    bool Start(const QString&, const QStringList&) override { return false; }
    std::optional<int> Run(const QString&, const QStringList&, int) override {
        return std::nullopt;
    }
    bool Open(const QString&) override { return false; }
};

// The process's one temporary program folder, emptied for each run: making
// and removing a folder per run would cost more than most parsers.
QString EmptiedProgramFolder();

class FuzzSession {
public:
    FuzzSession()
        : folder_(EmptiedProgramFolder()),
          services_(Services{prompts_, errors_, clock_, random_, clipboard_, sound_, processes_,
                             secrets_}),
          session_(services_, folder_) {}

    Session& session() { return session_; }
    QString PathOf(const QString& name) const { return folder_ + u'/' + name; }

private:
    QString folder_;
    DefaultAnswers prompts_;
    DroppedErrors errors_;
    FixedClock clock_{QDateTime(QDate(2022, 9, 11), QTime(13, 0, 0))};
    SeededRandom random_{1};
    MemoryClipboard clipboard_;
    SilentSoundPlayer sound_;
    NoProcesses processes_;
    MemorySecretStore secrets_;
    Services services_;
    Session session_;
};

// Writes `data` to `path` whole; false when it could not.
bool WriteInput(const QString& path, const uint8_t* data, size_t size);
bool WriteInput(const QString& path, QByteArrayView data);

// The input cut into at most `count` parts at each line "#@@" (a seed of
// several files holds them one after the other, each ended by that line).
QList<QByteArray> SplitParts(QByteArrayView data, int count);

} // namespace kvl::fuzz

// Stops the run as a crash would: a broken promise of the code under test.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::kvl::fuzz::Broken(#condition, __FILE__, __LINE__);                                   \
        }                                                                                          \
    } while (false)

namespace kvl::fuzz {
[[noreturn]] void Broken(const char* what, const char* file, int line);
}
