#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvl {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// The title of the messages that refuse a typed value.
inline constexpr const char* EditErrorTitle = "Edit Error";

// One message box: the exact text and title, icon, buttons, the button that
// is preselected and the help topic behind it.
struct Message {
    QString Text;
    QString Title;
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
    std::optional<Answer> DefaultButton; // the first button when empty
    QString HelpTopic;

    bool IsQuestion() const { return Buttons != MessageButtons::Ok; }
};

struct InputRequest {
    QString Prompt;
    QString Title;
    QString DefaultText;
};

struct FileRequest {
    QString Title;
    QString Folder;      // where the dialog starts
    QString FileName;    // suggested name
    QStringList Filters; // "Text files (*.txt)"
    int FilterIndex = 0; // preselected filter, from 0
};

// Every message box, question, input box and file dialog goes through this.
// Screens use the Qt implementation, kvlbatch answers from its flags, tests
// script the answers.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual Answer Ask(const Message& message) = 0;
    // Empty when the user cancels.
    virtual std::optional<QString> Input(const InputRequest& request) = 0;
    virtual std::optional<QString> OpenFile(const FileRequest& request) = 0;
    virtual std::optional<QString> SaveFile(const FileRequest& request) = 0;
    virtual std::optional<QString> ChooseFolder(const FileRequest& request) = 0;

    // An OK-only message.
    void Show(const QString& text, const QString& title, MessageIcon icon = MessageIcon::None) {
        Ask(Message{text, title, icon, MessageButtons::Ok, std::nullopt, {}});
    }
    // A Yes/No question; true for Yes.
    bool Confirm(const QString& text, const QString& title, bool noPreselected = false,
                 MessageIcon icon = MessageIcon::Question) {
        Message m{text, title, icon, MessageButtons::YesNo, std::nullopt, {}};
        if (noPreselected) {
            m.DefaultButton = Answer::No;
        }
        return Ask(m) == Answer::Yes;
    }
};

} // namespace kvl
