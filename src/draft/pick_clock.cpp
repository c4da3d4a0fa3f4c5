/*
 * Formats seconds as a clock and counts down a pick clock whose only state is the seconds left and
 * a running flag. A length of zero disables the clock: it never runs, Tick reports nothing and the
 * text is a placeholder.
 */
#include "draft/pick_clock.h"

namespace kvl {

QString ConvertSeconds(int seconds) {
    // Negative input shows as 00:00:00, and hours are not wrapped, so 90061 seconds gives
    // "25:01:01".
    seconds = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

void PickClock::Reset() {
    left_ = length_;
    running_ = Enabled();
}

void PickClock::Start() {
    running_ = Enabled() && left_ > 0;
}

void PickClock::Toggle() {
    if (!Enabled()) {
        return;
    }
    if (running_) {
        Stop();
    } else {
        Start();
    }
}

PickClock::Event PickClock::Tick() {
    // A stopped or exhausted clock reports nothing, so Expired is returned only once per
    // countdown.
    if (!running_ || left_ <= 0) {
        return Event::None;
    }
    --left_;
    if (left_ == 0) {
        running_ = false;
        return Event::Expired;
    }
    return left_ == 10 ? Event::Whistle : Event::None;
}

QString PickClock::Text() const {
    return Enabled() ? ConvertSeconds(left_) : QStringLiteral("XX:XX:XX");
}

PickClock::Colour PickClock::CurrentColour() const {
    // Over 20 seconds is green, 11 to 20 yellow and 0 to 10 red; for example, 15 seconds left
    // shows yellow.
    if (!Enabled() || left_ > 20) {
        return Colour::Green;
    }
    return left_ > 10 ? Colour::Yellow : Colour::Red;
}

QString PickClock::ToggleCaption() const {
    return running_ ? QStringLiteral("&Stop Timer") : QStringLiteral("&Start Timer");
}

} // namespace kvl
