#pragma once

#include "platform/prompter.h"

class QWidget;

namespace kvl {

// Message boxes, input boxes and file dialogs of the windowed program.
class QtPrompter : public Prompter {
public:
    // Dialogs are centred on the window the function returns (may be null).
    explicit QtPrompter(std::function<QWidget*()> parent = {}) : parent_(std::move(parent)) {}

    Answer Ask(const Message& message) override;
    std::optional<QString> Input(const InputRequest& request) override;
    std::optional<QString> OpenFile(const FileRequest& request) override;
    std::optional<QString> SaveFile(const FileRequest& request) override;
    std::optional<QString> ChooseFolder(const FileRequest& request) override;

private:
    QWidget* Parent() const { return parent_ ? parent_() : nullptr; }
    std::function<QWidget*()> parent_;
};

} // namespace kvl
