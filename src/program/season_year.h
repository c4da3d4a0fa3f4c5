#pragma once

namespace kvl {

class Session;

// The data files must belong to the current season. A converter for older
// seasons is not part of this version: the commissioner is told why the
// program ends instead of it ending without a word. False when it must end.
bool CheckSeasonYear(Session& session);

} // namespace kvl
