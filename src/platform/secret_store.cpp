/*
 * Keeps named secrets either in the desktop keychain, reached through calls from a module loaded
 * at run time, or in one owner-only JSON file of key-to-text pairs. The module is loaded once per
 * run and shared by every KeychainSecretStore. Each file-store call reads the whole file, and each
 * change writes the whole map back atomically. DesktopSecretStore picks one of the two on its
 * first call and keeps it for its lifetime.
 */
#include "platform/secret_store.h"

#include "platform/file_store.h"
#include "platform/keychain/keychain_calls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QStandardPaths>

namespace kvl {
namespace {

const QString kServiceName = QStringLiteral("Korvella");

// The keychain module's calls, loaded on first use from beside the program
// (or the folder the build names); null when it cannot be loaded, and then
// no keychain answers.
const KeychainCalls* Keychain() {
    // Built once, on the first call. A failed load is remembered as null too, so the module is not
    // tried again in this run.
    static const KeychainCalls* const calls = []() -> const KeychainCalls* {
#ifdef KVL_MODULE_DIR
        const QString folder = QStringLiteral(KVL_MODULE_DIR);
#else
        const QString folder = QCoreApplication::applicationDirPath();
#endif
        QLibrary module(folder + QStringLiteral("/libkvl_keychain.so"));
        const auto entry = reinterpret_cast<KvlKeychainEntry>(module.resolve(KVL_KEYCHAIN_ENTRY));
        if (!entry) {
            qWarning("The keychain module could not be loaded: %s",
                     qPrintable(module.errorString()));
            return nullptr;
        }
        return entry();
    }();
    return calls;
}

} // namespace

// Any status other than Ok, including a key with no secret, reads as empty.
std::optional<QString> KeychainSecretStore::Read(const QString& key) {
    QString secret;
    if (!Keychain() || Keychain()->Read(service_, key, &secret) != KeychainStatus::Ok) {
        return std::nullopt;
    }
    return secret;
}

bool KeychainSecretStore::Write(const QString& key, const QString& secret) {
    return Keychain() && Keychain()->Write(service_, key, secret);
}

bool KeychainSecretStore::Remove(const QString& key) {
    // Any status but Failed counts as success.
    return Keychain() && Keychain()->Remove(service_, key) != KeychainStatus::Failed;
}

bool KeychainSecretStore::Available(const QString& service) {
    return Keychain() && Keychain()->Available(service);
}

QString FileSecretStore::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvella/secrets");
}

// A missing or unreadable file, or bytes that are not a JSON object, give an empty map; values
// that are not strings read as empty text.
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
    // The folder is made owner-only too. Only a failure to create it is treated as an error, not a
    // failure to set its permissions.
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
    // With nothing to remove, the file is left untouched and the call still counts as success.
    if (secrets.remove(key) == 0) {
        return true;
    }
    return Save(secrets);
}

// The first call probes the keychain and fixes the choice; later calls reuse it even if
// availability changes.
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
