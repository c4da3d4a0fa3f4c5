#pragma once

#include "platform/services.h"
#include "program/program_settings.h"

#include <QString>
#include <QStringList>

namespace kvl {

inline constexpr int MaxWeeks = 21;
// The eleven position codes in index order: QB, RB, WR, TE, "K ", DT, TO, ST,
// DL, LB, DB.
inline constexpr const char* PositionCodes = "QBRBWRTEK DTTOSTDLLBDB";
inline constexpr const char* ProductTitle = "Korvella";

// The run-time state every operation shares: one per running program, made by
// the front end and handed down. Tests make one in a temporary folder.
class Session {
public:
    Session(Services& services, QString programFolder)
        : services_(services), ProgramFolder(std::move(programFolder)) {}

    Services& Svc() const { return services_; }
    Prompter& Prompts() const { return services_.Prompts; }
    ErrorSink& Errors() const { return services_.Errors; }

    // A path inside the program folder.
    QString ProgramPath(const QString& name) const { return ProgramFolder + u'/' + name; }

private:
    Services& services_;

public:
    QString ProgramFolder;
    QString SelectedLeagueFolder;
    QString CurrentLeagueFolder;
    QStringList LeagueNames;
    bool DataChanged = false;
    QString MessageTitle = QString::fromLatin1(ProductTitle);
    ProgramSettings Settings;
};

} // namespace kvl
