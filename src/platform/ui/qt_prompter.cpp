#include "platform/ui/qt_prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace kvl {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQt(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer FromQt(int button, MessageButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        break;
    }
    // Esc or the close box: Cancel where there is one, otherwise No or OK.
    switch (buttons) {
    case MessageButtons::Ok:
        return Answer::Ok;
    case MessageButtons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// A file dialog wide enough for its name, size and type columns, showing
// each filter by its description alone ("(22WK??CO.TXT)", not the pattern
// twice over).
std::optional<QString> RunFileDialog(QWidget* parent, const FileRequest& request,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.Title, request.Folder);
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.Filters.isEmpty()) {
        dialog.setNameFilters(request.Filters);
        if (request.FilterIndex >= 0 && request.FilterIndex < request.Filters.size()) {
            dialog.selectNameFilter(request.Filters.at(request.FilterIndex));
        }
    }
    if (!request.FileName.isEmpty()) {
        dialog.selectFile(request.FileName);
    }
    dialog.resize(820, 520);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        dialog.selectedFiles().front().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

std::optional<QString> Chosen(const QString& path) {
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

Answer QtPrompter::Ask(const Message& message) {
    QMessageBox box(ToQt(message.Icon), message.Title, message.Text, ToQt(message.Buttons),
                    Parent());
    const Answer preselected = message.DefaultButton.value_or(
        message.Buttons == MessageButtons::Ok || message.Buttons == MessageButtons::OkCancel
            ? Answer::Ok
        : message.Buttons == MessageButtons::RetryCancel ? Answer::Retry
                                                         : Answer::Yes);
    box.setDefaultButton(ToQt(preselected));
    return FromQt(box.exec(), message.Buttons);
}

std::optional<QString> QtPrompter::Input(const InputRequest& request) {
    bool ok = false;
    const QString text = QInputDialog::getText(Parent(), request.Title, request.Prompt,
                                               QLineEdit::Normal, request.DefaultText, &ok);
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
