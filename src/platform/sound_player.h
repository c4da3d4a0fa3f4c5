#pragma once

#include <QString>

#include <memory>

namespace kvl {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a wave file without waiting. A missing file, or a machine without
    // a sound device, plays nothing and reports nothing.
    virtual void Play(const QString& path) = 0;
};

class SilentSoundPlayer : public SoundPlayer {
public:
    void Play(const QString&) override {}
};

// The system's sound output where the program was built with it, otherwise
// silence.
std::unique_ptr<SoundPlayer> MakeSystemSoundPlayer();

} // namespace kvl
