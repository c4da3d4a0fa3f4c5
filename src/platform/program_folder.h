#pragma once

#include <QString>

namespace kvl {

// The program folder: the --folder argument when given, otherwise
// $KORVELLA_HOME, otherwise the user's data location (~/.local/share/Korvella).
// Returned as an absolute, clean path.
QString ResolveProgramFolder(const QString& folderArgument);

// Where the resource files a program folder needs (templates, schedules,
// pictures, sounds) are installed: $KORVELLA_RESOURCES, the share folder
// beside the program, or the source tree the program was built from.
QString InstalledResourceFolder();

// Creates the program folder when missing and copies into it every resource
// file it lacks; files already there are never overwritten. False, with the
// reason, when the folder cannot be made or a file cannot be copied.
bool PrepareProgramFolder(const QString& programFolder, const QString& resourceFolder,
                          QString* error = nullptr);

} // namespace kvl
