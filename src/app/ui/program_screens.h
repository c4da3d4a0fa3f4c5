#pragma once

#include "platform/ui/screen_registry.h"

#include <functional>

namespace kvl {

class League;
class MainWindow;
class PlayerFile;
class Session;

// Registers every screen and dialog action the program has, by the names the
// main window opens them with. `mainWindow` gives the window once it exists.
void RegisterProgramScreens(ScreenRegistry& screens, Session& session, League& league,
                            PlayerFile& players, std::function<MainWindow*()> mainWindow);

} // namespace kvl
