/*
 * Implements the Prompter dialogs with Qt. Ask builds a QMessageBox through the mappings in
 * message_box.h, and Input uses QInputDialog. Open and save requests share one modal QFileDialog
 * helper, while folder choice uses the static folder chooser. Each dialog is parented to whatever
 * window the parent function returns at the moment of the call. Every result is an optional that
 * is empty when the user cancels or chooses nothing.
 */
#include "platform/ui/qt_prompter.h"

#include "platform/ui/message_box.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace kvl {
namespace {

// A file dialog wide enough for its name, size and type columns, showing
// each filter by its description alone ("(22WK??CO.TXT)", not the pattern
// twice over).
std::optional<QString> RunFileDialog(QWidget* parent, const FileRequest& request,
                                     QFileDialog::AcceptMode mode) {
    // A dialog object, not the static helper, so its object name, filter display and size can be
    // set before it runs.
    QFileDialog dialog(parent, request.Title, request.Folder);
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setAcceptMode(mode);
    // Opening requires a file that exists; saving accepts any name, including a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.Filters.isEmpty()) {
        dialog.setNameFilters(request.Filters);
        // A FilterIndex that is negative or past the end is ignored, and the dialog's own initial
        // filter stays selected.
        if (request.FilterIndex >= 0 && request.FilterIndex < request.Filters.size()) {
            dialog.selectNameFilter(request.Filters.at(request.FilterIndex));
        }
    }
    if (!request.FileName.isEmpty()) {
        dialog.selectFile(request.FileName);
    }
    dialog.resize(820, 520);
    // A rejected dialog, an empty selection or an empty first path all count as no choice; only
    // the first selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        dialog.selectedFiles().front().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

// The static folder chooser returns an empty string on cancel, and that becomes no value.
std::optional<QString> Chosen(const QString& path) {
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

Answer QtPrompter::Ask(const Message& message) {
    QMessageBox box(MessageBoxIcon(message.Icon), message.Title, message.Text,
                    MessageBoxButtons(message.Buttons), Parent());
    // With no DefaultButton given, the preselected button is OK for Ok and OkCancel, Retry for
    // RetryCancel, and Yes for YesNo and YesNoCancel.
    const Answer preselected = message.DefaultButton.value_or(
        message.Buttons == MessageButtons::Ok || message.Buttons == MessageButtons::OkCancel
            ? Answer::Ok
        : message.Buttons == MessageButtons::RetryCancel ? Answer::Retry
                                                         : Answer::Yes);
    box.setDefaultButton(MessageBoxButton(preselected));
    // exec blocks until the box closes and returns the standard button code, which is mapped back
    // to an Answer.
    return MessageBoxAnswer(box.exec(), message.Buttons);
}

std::optional<QString> QtPrompter::Input(const InputRequest& request) {
    bool ok = false;
    const QString text = QInputDialog::getText(Parent(), request.Title, request.Prompt,
                                               QLineEdit::Normal, request.DefaultText, &ok);
    // ok is false only on cancel, so an accepted empty text still comes back as an empty string
    // rather than no value.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> QtPrompter::OpenFile(const FileRequest& request) {
    return RunFileDialog(Parent(), request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPrompter::SaveFile(const FileRequest& request) {
    return RunFileDialog(Parent(), request, QFileDialog::AcceptSave);
}

std::optional<QString> QtPrompter::ChooseFolder(const FileRequest& request) {
    return Chosen(QFileDialog::getExistingDirectory(Parent(), request.Title, request.Folder));
}

} // namespace kvl
