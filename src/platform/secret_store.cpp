#include "platform/secret_store.h"

#include "platform/file_store.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace kvl {
namespace {

constexpr int kKeychainTimeoutMs = 5000;
const QString kServiceName = QStringLiteral("Korvella");

// Runs a keychain job to its end (or the time limit); true when it finished
// without error.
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
    return finished && job.error() == QKeychain::NoError;
}

} // namespace

std::optional<QString> KeychainSecretStore::Read(const QString& key) {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    if (!RunJob(job)) {
        return std::nullopt;
    }
    return job.textData();
}

bool KeychainSecretStore::Write(const QString& key, const QString& secret) {
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setTextData(secret);
    return RunJob(job);
}

bool KeychainSecretStore::Remove(const QString& key) {
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    return RunJob(job) || job.error() == QKeychain::EntryNotFound;
}

bool KeychainSecretStore::Available(const QString& service) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return false;
    }
    // A read of a key nobody writes tells whether a service answers.
    QKeychain::ReadPasswordJob job(service);
    job.setKey(QStringLiteral("korvella-probe"));
    RunJob(job);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

QString FileSecretStore::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvella/secrets");
}

QHash<QString, QString> FileSecretStore::Load() const {
    QHash<QString, QString> secrets;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return secrets;
    }
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        secrets.insert(it.key(), it.value().toString());
    }
    return secrets;
}

bool FileSecretStore::Save(const QHash<QString, QString>& secrets) const {
    QJsonObject object;
    for (auto it = secrets.begin(); it != secrets.end(); ++it) {
        object.insert(it.key(), it.value());
    }
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    QFile::setPermissions(info.absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return SaveFileAtomically(path_, [&object](QIODevice& out) {
        // Owner-only before a byte of a secret is written.
        auto& file = static_cast<QFileDevice&>(out);
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
               out.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0;
    });
}

std::optional<QString> FileSecretStore::Read(const QString& key) {
    const auto secrets = Load();
    auto it = secrets.find(key);
    return it == secrets.end() ? std::nullopt : std::optional<QString>(*it);
}

bool FileSecretStore::Write(const QString& key, const QString& secret) {
    auto secrets = Load();
    secrets.insert(key, secret);
    return Save(secrets);
}

bool FileSecretStore::Remove(const QString& key) {
    auto secrets = Load();
    if (secrets.remove(key) == 0) {
        return true;
    }
    return Save(secrets);
}

SecretStore& DesktopSecretStore::Chosen() {
    if (!chosen_) {
        if (KeychainSecretStore::Available(kServiceName)) {
            chosen_ = std::make_unique<KeychainSecretStore>(kServiceName);
        } else {
            chosen_ = std::make_unique<FileSecretStore>(FileSecretStore::DefaultPath());
        }
    }
    return *chosen_;
}

} // namespace kvl
