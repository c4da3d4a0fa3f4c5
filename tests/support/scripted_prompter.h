#pragma once

#include "platform/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace kvl::test {

// A prompter that records every message and answers from a script. Each
// expectation names the text (and optionally the title) it must meet and the
// answer to give. Anything that goes against the script is recorded in
// Failures(), which a test asserts empty.
class ScriptedPrompter : public Prompter {
public:
    struct Expectation {
        QString Text;
        std::optional<QString> Title;
        Answer Reply = Answer::Ok;
    };

    // The next message must have this text (and title, when given).
    ScriptedPrompter& Expect(const QString& text, Answer reply = Answer::Ok,
                             std::optional<QString> title = std::nullopt);
    // The next input box gets this text (empty = cancelled).
    ScriptedPrompter& ExpectInput(std::optional<QString> reply);
    // The next file or folder dialog gets this path (empty = cancelled).
    ScriptedPrompter& ExpectFile(std::optional<QString> reply);

    Answer Ask(const Message& message) override;
    std::optional<QString> Input(const InputRequest& request) override;
    std::optional<QString> OpenFile(const FileRequest& request) override {
        return NextFile(request);
    }
    std::optional<QString> SaveFile(const FileRequest& request) override {
        return NextFile(request);
    }
    std::optional<QString> ChooseFolder(const FileRequest& request) override {
        return NextFile(request);
    }

    const QList<Message>& Messages() const { return messages_; }
    const QList<InputRequest>& Inputs() const { return inputs_; }
    const QList<FileRequest>& FileRequests() const { return fileRequests_; }
    QStringList Texts() const;

    // Every unmet, unexpected or mismatched step, plus expectations left over.
    QStringList Failures() const;
    // True when the script was followed to its end.
    bool Done() const { return Failures().isEmpty(); }

private:
    std::optional<QString> NextFile(const FileRequest& request);

    std::deque<Expectation> expected_;
    // A queued reply: the text, or a cancel. Kept as plain fields so that
    // taking one from the queue never copies an optional.
    struct Reply {
        bool Given = false;
        QString Text;
    };
    static Reply ReplyOf(const std::optional<QString>& reply) {
        return reply ? Reply{true, *reply} : Reply{};
    }
    static std::optional<QString> Take(std::deque<Reply>& queue);
    std::deque<Reply> inputs_queued_;
    std::deque<Reply> files_queued_;
    QList<Message> messages_;
    QList<InputRequest> inputs_;
    QList<FileRequest> fileRequests_;
    QStringList failures_;
};

} // namespace kvl::test
