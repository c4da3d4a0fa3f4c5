#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;

namespace kvl {

// One running copy per user: the first copy listens on a local socket that
// only the same user can reach; a later copy hands it a message ("raise" to
// come to the front, "close" from the updater) and ends. The running copy
// answers "raise" with its reply (its program folder), so the later copy can
// say which folder is in use.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is now the one that listens. False when another
    // copy already runs (or the socket cannot be set up at all).
    bool Listen();

    // What this copy answers a "raise" with.
    void SetReply(const QString& reply) { reply_ = reply; }

    // Delivers a message to the running copy; false when none answers.
    static bool Send(const QString& name, const QString& message, int timeoutMs = 2000);
    // Delivers a message and waits for the reply line: empty when no copy
    // answers, an empty text when it answered nothing.
    static std::optional<QString> Request(const QString& name, const QString& message,
                                          int timeoutMs = 2000);

    // The socket name for this user and program.
    static QString DefaultName();

Q_SIGNALS:
    void MessageReceived(const QString& message);

private:
    void Accept();
    QString name_;
    QString reply_;
    QLocalServer* server_;
};

} // namespace kvl
