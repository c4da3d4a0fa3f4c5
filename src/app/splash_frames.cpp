/*
 * Lists the helmet picture shown in each splash frame, counting up from a start picture. It also
 * moves the animation's start back one picture for each refill.
 */
#include "app/splash_frames.h"

namespace kvl {

std::array<int, kSplashFrames> SplashFrameIndexes(int start, bool skipPicture30) {
    std::array<int, kSplashFrames> frames{};
    // A negative start wraps as well, so -1 gives picture 31.
    int picture = ((start % kHelmetPictures) + kHelmetPictures) % kHelmetPictures;
    for (int& frame : frames) {
        if (skipPicture30 && picture == 30) {
            picture = 31;
        }
        frame = picture;
        picture = (picture + 1) % kHelmetPictures;
    }
    return frames;
}

int PreviousSplashStart(int start) {
    return start <= 0 ? kHelmetPictures - 1 : start - 1;
}

} // namespace kvl
