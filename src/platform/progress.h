#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace kvl {

// Long runs report how far they are and look at a cancel flag between
// records. Screens draw a bar and keep processing events in the callback;
// kvlbatch draws a bar on a terminal.
class Progress {
public:
    using Callback = std::function<void(qint64 done, qint64 total, const QString& status)>;

    Progress() = default;
    explicit Progress(Callback callback) : callback_(std::move(callback)) {}

    void Report(qint64 done, qint64 total, const QString& status = {}) const {
        if (callback_) {
            callback_(done, total, status);
        }
    }
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    Callback callback_;
    std::atomic<bool> cancelled_{false};
};

} // namespace kvl
