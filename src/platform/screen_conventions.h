#pragma once

#include <cstdint>

namespace kvl {

// The program settings every screen applies: the Enter key, the focus
// highlight, tips, and the look of list controls. Colours are 0x00BBGGRR.
struct ScreenConventions {
    int EnterKeyMode = 0; // 0: Enter moves on like Tab; 1: Enter presses OK
    int64_t FocusBackColor = 16776960;
    bool ShowTips = true;
    int64_t ListBackColor = 16777215;
    int64_t ListForeColor = 0;
    int64_t ListShadeColor = 12648447;
    bool ListFontBold = false;
    bool ListAlternateShading = true;
    bool ListHorizontalLines = true;
    bool ListVerticalLines = true;
    double ListFontSize = 8;
};

} // namespace kvl
