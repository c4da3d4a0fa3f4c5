#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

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

// A local file's address when the path names one, else the text read
// strictly as an address (invalid when it is none).
QUrl OpenableUrl(const QString& urlOrPath);

// Programs started with Qt's core alone; Open hands the document or address
// to xdg-open. For a program without the desktop's side of Qt.
class PlainProcessLauncher : public ProcessLauncher {
public:
    bool Start(const QString& program, const QStringList& arguments) override;
    std::optional<int> Run(const QString& program, const QStringList& arguments,
                           int timeoutMs) override;
    bool Open(const QString& urlOrPath) override;
};

// Open through the desktop's own services (needs a QGuiApplication).
class SystemProcessLauncher : public PlainProcessLauncher {
public:
    bool Open(const QString& urlOrPath) override;
};

} // namespace kvl
