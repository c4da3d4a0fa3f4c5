#pragma once

#include <QString>

namespace kvl {

// "hh:mm:ss", each part two digits.
QString ConvertSeconds(int seconds);

// The pick clock without its timer: the screen's one-second timer calls
// Tick(), tests call it directly.
class PickClock {
public:
    enum class Colour { Green, Yellow, Red };
    enum class Event { None, Whistle, Expired };

    explicit PickClock(int lengthSeconds = 0) : length_(lengthSeconds < 0 ? 0 : lengthSeconds) {}

    int Length() const { return length_; }
    bool Enabled() const { return length_ > 0; }
    int SecondsLeft() const { return left_; }
    bool Running() const { return running_; }
    bool Expired() const { return Enabled() && left_ == 0; }

    // Back to the full length, green, running when the clock is used.
    void Reset();
    void Stop() { running_ = false; }
    // Runs again when the clock is used and time is left.
    void Start();
    // Start/Stop Timer; nothing without a clock.
    void Toggle();
    // One second less; the whistle at exactly 10 seconds, the expiry at 0
    // (which stops the clock).
    Event Tick();

    QString Text() const;
    Colour CurrentColour() const;
    QString ToggleCaption() const;

private:
    int length_ = 0;
    int left_ = 0;
    bool running_ = false;
};

} // namespace kvl
