#pragma once

#include "program/session.h"
#include "support/scripted_prompter.h"

#include <QTemporaryDir>

#include <memory>

namespace kvl::test {

// Records reports instead of showing them.
class RecordingErrorSink : public ErrorSink {
public:
    void Report(ErrorReport report) override { reports.append(std::move(report)); }
    QList<ErrorReport> reports;
};

class RecordingSoundPlayer : public SoundPlayer {
public:
    void Play(const QString& path) override { played << path; }
    QStringList played;
};

class RecordingProcessLauncher : public ProcessLauncher {
public:
    bool Start(const QString& program, const QStringList& arguments) override {
        started << (QStringList{program} + arguments);
        return true;
    }
    std::optional<int> Run(const QString& program, const QStringList& arguments, int) override {
        started << (QStringList{program} + arguments);
        return 0;
    }
    bool Open(const QString& urlOrPath) override {
        opened << urlOrPath;
        return openWorks;
    }
    bool openWorks = true; // false: as on a desktop with no program for it
    QList<QStringList> started;
    QStringList opened;
};

// A session in a fresh temporary program folder, with every seam a double:
// the scripted prompter, a recording error sink, a fixed clock (Sunday
// 2022-09-11 13:00), a seeded random source, a memory clipboard and secret
// store, a recording sound player and process launcher.
class TestSession {
public:
    TestSession();

    QString Folder() const { return dir_.path(); }
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    ScriptedPrompter prompter;
    RecordingErrorSink errors;
    FixedClock clock;
    SeededRandom random{12345};
    MemoryClipboard clipboard;
    RecordingSoundPlayer sound;
    RecordingProcessLauncher processes;
    MemorySecretStore secrets;

private:
    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Session> session_;

public:
    Services& services() { return *services_; }
    Session& session() { return *session_; }
};

} // namespace kvl::test
