#include "batch/batch_command.h"

namespace kvl {

// The nfl subsystem's commands and dump kinds.
void AddNflCommands(CommandRegistry& registry) {
    (void)registry;
}

} // namespace kvl
