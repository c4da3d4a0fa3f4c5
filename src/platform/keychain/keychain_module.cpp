// The keychain module: QtKeychain's jobs run to their end, one call each.

#include "platform/keychain/keychain_calls.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace kvl {
namespace {

constexpr int kKeychainTimeoutMs = 5000;

// Runs a keychain job to its end (or the time limit); true when it finished
// at all.
bool RunJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kKeychainTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) {
        loop.exec();
    }
    return finished;
}

KeychainStatus StatusOf(bool finished, const QKeychain::Job& job) {
    if (!finished) {
        return KeychainStatus::Failed;
    }
    switch (job.error()) {
    case QKeychain::NoError:
        return KeychainStatus::Ok;
    case QKeychain::EntryNotFound:
        return KeychainStatus::NotFound;
    default:
        return KeychainStatus::Failed;
    }
}

bool Available(const QString& service) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return false;
    }
    // A read of a key nobody writes tells whether a service answers.
    QKeychain::ReadPasswordJob job(service);
    job.setKey(QStringLiteral("korvella-probe"));
    return StatusOf(RunJob(job), job) != KeychainStatus::Failed;
}

KeychainStatus Read(const QString& service, const QString& key, QString* secret) {
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    const KeychainStatus status = StatusOf(RunJob(job), job);
    if (status == KeychainStatus::Ok) {
        *secret = job.textData();
    }
    return status;
}

bool Write(const QString& service, const QString& key, const QString& secret) {
    QKeychain::WritePasswordJob job(service);
    job.setKey(key);
    job.setTextData(secret);
    return StatusOf(RunJob(job), job) == KeychainStatus::Ok;
}

KeychainStatus Remove(const QString& service, const QString& key) {
    QKeychain::DeletePasswordJob job(service);
    job.setKey(key);
    return StatusOf(RunJob(job), job);
}

const KeychainCalls kCalls{Available, Read, Write, Remove};

} // namespace
} // namespace kvl

extern "C" Q_DECL_EXPORT const kvl::KeychainCalls* kvl_keychain_calls() {
    return &kvl::kCalls;
}
