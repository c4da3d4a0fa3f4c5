/*
 * Gives a player that plays wave files through Qt's sound effect where the build has multimedia
 * support, and otherwise one that plays nothing.
 */
#include "platform/sound_player.h"

#include <QFileInfo>

#ifdef KVL_HAVE_MULTIMEDIA
#include <QSoundEffect>
#include <QUrl>
#endif

namespace kvl {

#ifdef KVL_HAVE_MULTIMEDIA
namespace {

class QtSoundPlayer : public SoundPlayer {
public:
    void Play(const QString& path) override {
        if (!QFileInfo(path).isFile()) {
            return;
        }
        // Each call replaces the previous effect, destroying it; the member keeps the new one
        // alive while it plays.
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path));
        effect_->play();
    }

private:
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace
#endif

std::unique_ptr<SoundPlayer> MakeSystemSoundPlayer() {
#ifdef KVL_HAVE_MULTIMEDIA
    return std::make_unique<QtSoundPlayer>();
#else
    return std::make_unique<SilentSoundPlayer>();
#endif
}

} // namespace kvl
