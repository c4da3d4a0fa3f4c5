#include "batch/batch_command.h"

namespace kvl {

// The league subsystem's commands and dump kinds.
void AddLeagueCommands(CommandRegistry& registry) {
    (void)registry;
}

} // namespace kvl
