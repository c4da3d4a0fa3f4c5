#pragma once

#include "platform/error_report.h"
#include "program/session.h"

#include <QDialog>

class QPlainTextEdit;

namespace kvl {

inline constexpr const char* kSupportAddress = "support@korvella.net";
inline constexpr const char* kSupportName = "Korvella Support";

// The error report dialog: where and what failed, a box for the user's own
// description, and Help, End, Continue and Send Email.
class ErrorDialog : public QDialog {
    Q_OBJECT
public:
    ErrorDialog(Session& session, ErrorReport& report, std::function<void()> record,
                QWidget* parent = nullptr);

    ErrorChoice Choice() const { return choice_; }

private:
    void Finish(ErrorChoice choice);
    void ShowHelp();
    void SendEmail();
    void TakeUserDescription();

    Session& session_;
    ErrorReport& report_;
    std::function<void()> record_;
    QPlainTextEdit* userDescription_;
    ErrorChoice choice_ = ErrorChoice::Continue;
};

// Shows each report in the dialog. It is made before the session it needs
// (the session's services include the error sink), so it is given the
// session afterwards; until then it writes reports to stderr.
class DialogErrorPresenter : public ErrorPresenter {
public:
    void Attach(Session& session) { session_ = &session; }
    ErrorChoice Present(ErrorReport& report, const std::function<void()>& record) override;

private:
    Session* session_ = nullptr;
};

} // namespace kvl
