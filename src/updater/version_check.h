#pragma once

#include <QString>

namespace kvl {

class Session;

// The status-panel text announcing a newer version, from the maker's
// version.dat text, or empty when there is none (or the text is not one).
QString NewerVersionText(const QString& versionDat, int major, int minor, int revision);

// Writes "major.minor.revision" into CurrentVersion.dat for the updater.
bool WriteCurrentVersionFile(Session& session);

} // namespace kvl
