/*
 * Builds two full-screen windows for the stats service: one downloads either an NFL week's stats
 * or the player roster, the other edits the service's user name and password. DownloadNow runs the
 * transfer on a worker thread and waits in a local event loop, so the window keeps painting and
 * answering Cancel. Progress reports are queued back to the window's thread, where a QPointer
 * drops them once the window is gone. busy_ and progress_ are shared by DownloadNow, the Cancel
 * button and closeEvent. While busy_ is set, Cancel and close only ask the Progress to cancel, and
 * the window closes through Finish once the transfer ends.
 */
#include "scoring/ui/download_screen.h"

#include "league/league.h"
#include "nfl/nfl_tables.h"
#include "platform/error_report.h"
#include "program/program_settings.h"
#include "program/session.h"
#include "scoring/stats_import.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kvl {

// Roster mode is chosen only by comparing the caption with DownloadRosterCaption; any other
// caption gives the weekly stats screen.
DownloadScreen::DownloadScreen(ScreenContext context, Session& session, const League* league,
                               const QString& caption, QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("Download"), caption, parent),
      session_(session), roster_(caption == QString::fromLatin1(DownloadRosterCaption)) {
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setWordWrap(true);
    message_->setFrameShape(QFrame::Panel);
    message_->setFrameShadow(QFrame::Sunken);
    message_->setMinimumHeight(48);
    Body()->addWidget(message_);

    weekScroll_ = new QScrollBar(Qt::Horizontal, this);
    weekScroll_->setObjectName(QStringLiteral("scrlWeek"));
    weekScroll_->setRange(1, 21);
    // A page step of 1 makes a click in the trough move one week, the same as the arrows.
    weekScroll_->setPageStep(1);
    weekLabel_ = new QLabel(this);
    weekLabel_->setObjectName(QStringLiteral("lblWeek"));
    Body()->addWidget(weekLabel_);
    Body()->addWidget(weekScroll_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setTextFormat(Qt::PlainText); // the service's text is never markup
    status_->setWordWrap(true);
    Body()->addWidget(status_);

    step_ = new QLabel(this);
    step_->setObjectName(QStringLiteral("lblStep"));
    Body()->addWidget(step_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("prgDownload"));
    // The bar starts as a 0 to 100 percent bar; ShowProgress turns it into a busy bar when the
    // size is unknown, and back again.
    bar_->setRange(0, 100);
    bar_->setValue(0);
    Body()->addWidget(bar_);
    Body()->addStretch(1);

    auto* buttons = new QHBoxLayout;
    download_ = new QPushButton(QStringLiteral("&Download Now"), this);
    download_->setObjectName(QStringLiteral("cmdConnect"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(download_);
    buttons->addWidget(cancel_);
    Body()->addLayout(buttons);
    SetHelpText(download_, QStringLiteral("Download the files from the stats service"));
    SetHelpText(cancel_, QStringLiteral("Close this screen, or stop the download"));

    connect(download_, &QPushButton::clicked, this, [this] { DownloadNow(); });
    // During a transfer Cancel stops it; otherwise it closes the screen.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (busy_ && progress_) {
            progress_->Cancel();
            return;
        }
        // close() goes through closeEvent, which accepts here because busy_ is clear.
        close();
    });

    // In roster mode week_ keeps its initial 1 and no week handler is connected.
    if (roster_) {
        weekScroll_->setVisible(false);
        message_->setText(QStringLiteral("Click Download Now to download the player roster."));
    } else {
        // The handler is connected before setValue so that a changed value updates week_ and the
        // labels.
        connect(weekScroll_, &QScrollBar::valueChanged, this, [this](int week) { SetWeek(week); });
        week_ = DownloadWeekAtOpening(league);
        weekScroll_->setValue(week_);
        // setValue emits nothing when the value is already the scroll bar's current 1, so the
        // labels are set here directly; for week 1 the signal would never fire.
        SetWeek(week_);
    }
}

// For week 3 the label reads "NFL Week 3 " followed by NflWeekLabel(3), and the message asks to
// download week 3 stats.
void DownloadScreen::SetWeek(int week) {
    week_ = week;
    weekLabel_->setText(QStringLiteral("NFL Week ") + QString::number(week) + u' ' +
                        NflWeekLabel(week));
    message_->setText(QStringLiteral("Click Download Now to download week ") +
                      QString::number(week) + QStringLiteral(" stats."));
}

// Uses week_ at the moment of the call, so the name follows the week the scroll bar shows then.
QString DownloadScreen::SavedOffensiveFile() const {
    return session_.ProgramPath(
        DownloadFileName(DownloadStep::Offense, StatsSeasonPrefix(session_), week_));
}

void DownloadScreen::showEvent(QShowEvent* event) {
    FullScreen::showEvent(event);
    // statusLoaded_ makes the fetch happen at most once, however often the window is shown; roster
    // mode never fetches.
    if (!roster_ && !statusLoaded_) {
        statusLoaded_ = true;
        // The zero-delay timer runs the fetch after the show event has finished, so the window
        // appears first.
        QTimer::singleShot(0, this, [this] { LoadStatusLine(); });
    }
}

void DownloadScreen::LoadStatusLine() {
    // Set here as well so that a direct call also stops showEvent from fetching again later.
    statusLoaded_ = true;
    HttpClient* http = session_.Svc().Http;
    if (roster_ || !http) {
        return;
    }
    // The service is read on the window's thread and copied into the worker's lambda along with
    // the raw client pointer.
    const StatsService service = StatsServiceFromEnvironment();
    QPointer<DownloadScreen> self(this);
    auto* watcher = new QFutureWatcher<QString>(this);
    // finished arrives on the window's thread, where the label may be touched; the watcher is
    // deleted only after its result is read.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [self, watcher] {
        if (self) {
            self->status_->setText(watcher->result());
        }
        watcher->deleteLater();
    });
    watcher->setFuture(
        QtConcurrent::run([service, http] { return FetchStatsStatus(service, *http); }));
}

void DownloadScreen::ShowProgress(qint64 done, qint64 total, const QString& step) {
    // A new step name restarts the bar at 0, so the bar shows the progress of the current step,
    // not of the whole download.
    if (!step.isEmpty() && step_->text() != step) {
        step_->setText(step);
        bar_->setValue(0);
    }
    if (total > 0) {
        bar_->setRange(0, 100);
        // For example, done 250 of total 1000 gives 25; the result is capped at 100 in case done
        // passes total.
        bar_->setValue(int(std::min<qint64>(100, done * 100 / total)));
    } else if (done > 0) {
        bar_->setRange(0, 0); // the size is unknown: a busy bar
    }
}

void DownloadScreen::DownloadNow() {
    // Guards against starting a second transfer while the local event loop below is still running.
    if (busy_) {
        return;
    }
    HttpClient* http = session_.Svc().Http;
    if (!http) {
        return;
    }
    busy_ = true;
    download_->setEnabled(false);
    // The week is frozen so that week_, which the request and SavedOffensiveFile use, cannot
    // change mid-transfer.
    weekScroll_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The request lives on this stack frame and the worker reads it by reference; this function
    // does not return until the future has finished.
    const StatsDownloadRequest request = StatsDownloadRequestFor(session_, roster_, week_);

    // The progress callback runs on the transfer's thread: hand each report
    // to the window's thread.
    QPointer<DownloadScreen> self(this);
    Progress progress([self](qint64 done, qint64 total, const QString& step) {
        QMetaObject::invokeMethod(
            qApp,
            [self, done, total, step] {
                // The queued call can run after the window has been destroyed; the QPointer is
                // null then and the report is dropped.
                if (self) {
                    self->ShowProgress(done, total, step);
                }
            },
            Qt::QueuedConnection);
    });
    // progress_ points to this stack object only until it is cleared below; Cancel and closeEvent
    // use it only while it is non-null.
    progress_ = &progress;
    QFutureWatcher<StatsDownloadResult> watcher;
    QEventLoop loop;
    // The quit connection is made before the future is set, so the end of the transfer cannot be
    // missed.
    connect(&watcher, &QFutureWatcher<StatsDownloadResult>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(
        [&request, http, &progress] { return RunStatsDownload(request, *http, progress); }));
    // The loop is entered only while the transfer is still running; inside it, queued progress
    // reports, Cancel clicks and close events are handled.
    if (!watcher.isFinished()) {
        loop.exec();
    }
    result_ = watcher.result();
    progress_ = nullptr;
    QApplication::restoreOverrideCursor();
    Finish();
}

// The result's cases are checked in this order and only the first match is acted on, so a failed
// save hides any proxy or refresh question.
void DownloadScreen::Finish() {
    if (result_.SaveFailed) {
        ErrMsg(session_.Errors(), QStringLiteral("Download"), 0, result_.Message);
    } else if (result_.AskProxy) {
        if (Prompts().Confirm(result_.Message, result_.Title)) {
            session_.Svc().Processes.Open(QString::fromLatin1(StatsDownloadPage));
        }
    } else if (result_.AskRefresh) {
        // Only the answer is kept here; a caller reads it through RefreshWanted after the screen
        // closes.
        refreshWanted_ = Prompts().Confirm(result_.Message, result_.Title);
    } else if (!result_.Message.isEmpty()) {
        Prompts().Show(result_.Message, result_.Title, result_.Icon);
    }
    // busy_ must be cleared before CloseSaved, or closeEvent would ignore the close.
    busy_ = false;
    CloseSaved();
}

void DownloadScreen::closeEvent(QCloseEvent* event) {
    // While a transfer runs the window closes only through its end.
    if (busy_) {
        if (progress_) {
            // The transfer stops through the Progress; its end runs Finish, which closes the
            // window.
            progress_->Cancel();
        }
        event->ignore();
        return;
    }
    FullScreen::closeEvent(event);
}

PasswordScreen::PasswordScreen(ScreenContext context, Session& session, QWidget* parent)
    : FullScreen(std::move(context), QStringLiteral("Password"),
                 QString::fromLatin1(StatsPasswordCaption), parent),
      session_(session) {
    auto* form = new QFormLayout;
    // The user name comes trimmed from the settings and the password from StatsPassword.
    user_ = new QLineEdit(session.Settings.StatsUserName.trimmed(), this);
    user_->setObjectName(QStringLiteral("txtUserName"));
    password_ = new QLineEdit(StatsPassword(session), this);
    password_->setObjectName(QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User Name:"), user_);
    form->addRow(QStringLiteral("Password:"), password_);
    Body()->addLayout(form);
    Body()->addStretch(1);
    SetHelpText(user_, QStringLiteral("The user name of the stats service"));
    SetHelpText(password_, QStringLiteral("The password of the stats service"));
    QAbstractButton* ok = AddOkCancel([this] { return Save(); }, false);
    for (QLineEdit* field : {user_, password_}) {
        // textEdited fires only on the user's typing, so the values filled in above neither mark
        // the screen changed nor enable OK.
        connect(field, &QLineEdit::textEdited, this, [this, ok] {
            MarkChanged();
            ok->setEnabled(true);
        });
    }
    CheckOnLeave(user_, [this] {
        // Returning false after the message reports the field as invalid to CheckOnLeave.
        if (ValidStatsCredential(user_->text())) {
            return true;
        }
        Prompts().Show(QString::fromLatin1(InvalidStatsUserNameMessage),
                       QString::fromLatin1(InvalidStatsCredentialTitle), MessageIcon::Error);
        return false;
    });
    CheckOnLeave(password_, [this] {
        if (ValidStatsCredential(password_->text())) {
            return true;
        }
        Prompts().Show(QString::fromLatin1(InvalidStatsPasswordMessage),
                       QString::fromLatin1(InvalidStatsCredentialTitle), MessageIcon::Error);
        return false;
    });
}

// Both fields are checked again because OK can be pressed without leaving a field; focus goes to
// the first bad one.
bool PasswordScreen::Save() {
    if (!ValidStatsCredential(user_->text())) {
        Prompts().Show(QString::fromLatin1(InvalidStatsUserNameMessage),
                       QString::fromLatin1(InvalidStatsCredentialTitle), MessageIcon::Error);
        user_->setFocus();
        return false;
    }
    if (!ValidStatsCredential(password_->text())) {
        Prompts().Show(QString::fromLatin1(InvalidStatsPasswordMessage),
                       QString::fromLatin1(InvalidStatsCredentialTitle), MessageIcon::Error);
        password_->setFocus();
        return false;
    }
    QString why;
    // The trimmed values are saved; on failure SaveStatsCredentials fills why, and that text is
    // shown.
    if (!SaveStatsCredentials(session_, user_->text().trimmed(), password_->text().trimmed(),
                              &why)) {
        Prompts().Show(why, session_.MessageTitle, MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace kvl
