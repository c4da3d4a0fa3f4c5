#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace kvl {

namespace {
// Requests and replies are one short line each.
constexpr qint64 kMaxRequestBytes = 4096;
} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance() {
    server_->close();
}

QString SingleInstance::DefaultName() {
    return QStringLiteral("korvella-kvl-%1").arg(getuid());
}

bool SingleInstance::Listen() {
    // Listening would quietly replace a running copy's socket, so ask first
    // whether one answers.
    if (Send(name_, {}, 500)) {
        return false;
    }
    // What is left is a socket of a copy that crashed.
    QLocalServer::removeServer(name_);
    return server_->listen(name_);
}

bool SingleInstance::Send(const QString& name, const QString& message, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    if (!message.isEmpty()) {
        socket.write(message.toUtf8() + '\n');
        socket.waitForBytesWritten(timeoutMs);
    }
    socket.disconnectFromServer();
    return true;
}

std::optional<QString> SingleInstance::Request(const QString& name, const QString& message,
                                               int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return std::nullopt;
    }
    socket.write(message.toUtf8() + '\n');
    socket.waitForBytesWritten(timeoutMs);
    QByteArray line;
    while (!line.endsWith('\n') && socket.waitForReadyRead(timeoutMs)) {
        line += socket.readAll();
        if (line.size() > kMaxRequestBytes) {
            break; // a reply is one short line
        }
    }
    socket.disconnectFromServer();
    return QString::fromUtf8(line.left(line.indexOf('\n'))).trimmed();
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QString message = QString::fromUtf8(socket->readLine()).trimmed();
                // Only the two known requests; anything else is ignored.
                if (message == QStringLiteral("raise")) {
                    socket->write(reply_.toUtf8() + '\n');
                    socket->flush();
                }
                if (message == QStringLiteral("raise") || message == QStringLiteral("close")) {
                    Q_EMIT MessageReceived(message);
                }
            }
            // A request is one short line; a peer that sends more without a
            // line end is cut off rather than buffered without end.
            if (socket->bytesAvailable() > kMaxRequestBytes) {
                socket->abort();
            }
        });
    }
}

} // namespace kvl
