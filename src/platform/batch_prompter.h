#pragma once

#include "platform/prompter.h"

#include <QTextStream>

#include <stdexcept>

namespace kvl {

// How the command line answers questions.
enum class BatchAnswerPolicy { Unset, Yes, No };

// Thrown when a question meets no --yes or --no: the command stops there,
// before anything the answer No would not change.
class InputLoop : public std::runtime_error {
public:
    explicit InputLoop(QString prompt)
        : std::runtime_error("an input box kept asking"), prompt(std::move(prompt)) {}
    QString prompt;
};

class QuestionUnanswered : public std::runtime_error {
public:
    explicit QuestionUnanswered(Message m)
        : std::runtime_error("question needs --yes or --no"), message(std::move(m)) {}
    Message message;
};

// The prompter of kvlbatch: messages go to stderr as "TITLE: TEXT", questions
// are answered from the --yes / --no flag, input boxes get the empty text and
// file dialogs are cancelled (commands take their paths as arguments).
class BatchPrompter : public Prompter {
public:
    BatchPrompter(BatchAnswerPolicy policy, QTextStream& err) : policy_(policy), err_(err) {}

    Answer Ask(const Message& message) override;
    std::optional<QString> Input(const InputRequest& request) override;
    std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FileRequest&) override { return std::nullopt; }

private:
    void Print(const QString& title, const QString& text);
    BatchAnswerPolicy policy_;
    QTextStream& err_;
    // An operation that asks the same input box again on the empty answer
    // would wait forever; it is stopped instead.
    QString lastPrompt_;
    int repeats_ = 0;
};

} // namespace kvl
