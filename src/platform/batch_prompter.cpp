/*
 * Writes the command line's messages and prompts to the error stream and answers without waiting
 * for anyone. Questions take their answer from the policy, and input boxes get empty text. An
 * input box that keeps asking the same prompt is stopped by an exception.
 */
#include "platform/batch_prompter.h"

namespace kvl {

void BatchPrompter::Print(const QString& title, const QString& text) {
    err_ << title << ": " << text << '\n';
    err_.flush();
}

Answer BatchPrompter::Ask(const Message& message) {
    Print(message.Title, message.Text);
    if (!message.IsQuestion()) {
        return Answer::Ok;
    }
    // Nobody is there to put right what a retry waits for; it would only
    // ask again.
    if (message.Buttons == MessageButtons::RetryCancel) {
        return Answer::Cancel;
    }
    switch (policy_) {
    case BatchAnswerPolicy::Yes:
        // On an OK/Cancel question the Yes policy answers Ok and the No policy answers Cancel; any
        // other question gets Yes or No.
        return message.Buttons == MessageButtons::OkCancel ? Answer::Ok : Answer::Yes;
    case BatchAnswerPolicy::No:
        return message.Buttons == MessageButtons::OkCancel ? Answer::Cancel : Answer::No;
    case BatchAnswerPolicy::Unset:
        break;
    }
    throw QuestionUnanswered(message);
}

std::optional<QString> BatchPrompter::Input(const InputRequest& request) {
    constexpr int kMaxRepeats = 20;
    // Counts how many times in a row the same prompt comes back, and a new prompt restarts the
    // count at 0. After the first asking, the twentieth repeat in a row throws, before anything is
    // printed.
    repeats_ = request.Prompt == lastPrompt_ ? repeats_ + 1 : 0;
    lastPrompt_ = request.Prompt;
    if (repeats_ >= kMaxRepeats) {
        throw InputLoop(request.Prompt);
    }
    Print(request.Title, request.Prompt);
    return QString();
}

} // namespace kvl
