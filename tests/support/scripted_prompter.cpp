/*
 * Stands in for the prompter with queues of scripted answers: Expect, ExpectInput and ExpectFile
 * add to their queues in order, and Ask, Input and NextFile each take the front of their own queue
 * while recording what was shown. Mismatches and unexpected calls are kept as text in failures_
 * rather than failing the test at once, and Failures adds anything queued but never used, so a
 * test checks it once after the code under test has run.
 */
#include "support/scripted_prompter.h"

namespace kvl::test {

ScriptedPrompter& ScriptedPrompter::Expect(const QString& text, Answer reply,
                                           std::optional<QString> title) {
    expected_.push_back({text, std::move(title), reply});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectInput(std::optional<QString> reply) {
    inputs_queued_.push_back(ReplyOf(reply));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectFile(std::optional<QString> reply) {
    files_queued_.push_back(ReplyOf(reply));
    return *this;
}

Answer ScriptedPrompter::Ask(const Message& message) {
    messages_.append(message);
    if (expected_.empty()) {
        failures_ << QStringLiteral("unexpected message: [%1] %2").arg(message.Title, message.Text);
        // An unexpected question gets Cancel and a plain message gets Ok, so the code under test
        // can go on.
        return message.IsQuestion() ? Answer::Cancel : Answer::Ok;
    }
    // The expectation is used up even when its text differs, so later ones stay in step, and its
    // reply is still returned.
    const Expectation e = expected_.front();
    expected_.pop_front();
    if (e.Text != message.Text) {
        failures_ << QStringLiteral("message text\n  expected: %1\n  actual:   %2")
                         .arg(e.Text, message.Text);
    }
    // A title is compared only when Expect was given one.
    if (e.Title && *e.Title != message.Title) {
        failures_ << QStringLiteral("title of \"%1\"\n  expected: %2\n  actual:   %3")
                         .arg(message.Text, *e.Title, message.Title);
    }
    return e.Reply;
}

std::optional<QString> ScriptedPrompter::Input(const InputRequest& request) {
    inputs_.append(request);
    if (inputs_queued_.empty()) {
        failures_ << QStringLiteral("unexpected input box: %1").arg(request.Prompt);
        return std::nullopt;
    }
    return Take(inputs_queued_);
}

std::optional<QString> ScriptedPrompter::NextFile(const FileRequest& request) {
    fileRequests_.append(request);
    if (files_queued_.empty()) {
        failures_ << QStringLiteral("unexpected file dialog: %1").arg(request.Title);
        return std::nullopt;
    }
    return Take(files_queued_);
}

std::optional<QString> ScriptedPrompter::Take(std::deque<Reply>& queue) {
    const Reply reply = queue.front();
    queue.pop_front();
    // A reply queued as not given comes back as nullopt, the same as a cancelled dialog.
    if (!reply.Given) {
        return std::nullopt;
    }
    return reply.Text;
}

QStringList ScriptedPrompter::Texts() const {
    QStringList texts;
    for (const Message& m : messages_) {
        texts << m.Text;
    }
    return texts;
}

QStringList ScriptedPrompter::Failures() const {
    QStringList all = failures_;
    // Each scripted message that was never shown is listed by its text.
    for (const Expectation& e : expected_) {
        all << QStringLiteral("expected message never shown: %1").arg(e.Text);
    }
    if (!inputs_queued_.empty()) {
        all << QStringLiteral("%1 input box answer(s) never used").arg(inputs_queued_.size());
    }
    if (!files_queued_.empty()) {
        all << QStringLiteral("%1 file dialog answer(s) never used").arg(files_queued_.size());
    }
    return all;
}

} // namespace kvl::test
