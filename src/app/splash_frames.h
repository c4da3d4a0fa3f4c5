#pragma once

#include <array>

namespace kvl {

inline constexpr int kSplashFrames = 26;
inline constexpr int kHelmetPictures = 32;

// The helmet picture (0-31) in each of the splash screen's frames, filled in
// order from `start`, wrapping from 31 to 0; the first filling passes over
// picture 30, the animation's refills do not.
std::array<int, kSplashFrames> SplashFrameIndexes(int start, bool skipPicture30);

// The animation's next start: one back, 0 wrapping to 31.
int PreviousSplashStart(int start);

} // namespace kvl
