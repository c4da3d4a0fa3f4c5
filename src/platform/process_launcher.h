#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvl {

// Starting other programs and handing documents to their default program.
// Programs are started with an argument list, never through a shell.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts a program and returns at once.
    virtual bool Start(const QString& program, const QStringList& arguments) = 0;
    // Runs a program and waits for it; its exit code, or empty when it could
    // not be started, crashed or ran past the time limit (then it is ended).
    virtual std::optional<int> Run(const QString& program, const QStringList& arguments,
                                   int timeoutMs) = 0;
    // Opens a document, web address or "mailto:" link with its default program.
    virtual bool Open(const QString& urlOrPath) = 0;
};

class SystemProcessLauncher : public ProcessLauncher {
public:
    bool Start(const QString& program, const QStringList& arguments) override;
    std::optional<int> Run(const QString& program, const QStringList& arguments,
                           int timeoutMs) override;
    bool Open(const QString& urlOrPath) override;
};

} // namespace kvl
