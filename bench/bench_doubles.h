#pragma once

#include "platform/error_report.h"
#include "platform/prompter.h"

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

} // namespace kvl::bench
