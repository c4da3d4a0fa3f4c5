#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace kvl {

// Passwords (the statistics service's, the FTP sites') are kept here and
// nowhere else: never in settings, records, backups or logs.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Empty when no secret is stored under the key.
    virtual std::optional<QString> Read(const QString& key) = 0;
    virtual bool Write(const QString& key, const QString& secret) = 0;
    virtual bool Remove(const QString& key) = 0;
};

// The desktop's secret service through QtKeychain (in a module loaded on
// first use).
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service) : service_(std::move(service)) {}
    std::optional<QString> Read(const QString& key) override;
    bool Write(const QString& key, const QString& secret) override;
    bool Remove(const QString& key) override;

    // True when a secret service answers on this desktop.
    static bool Available(const QString& service);

private:
    QString service_;
};

// Where no secret service runs: one file that only the user may read, kept
// in the user's configuration folder (never in the program folder).
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString path) : path_(std::move(path)) {}
    std::optional<QString> Read(const QString& key) override;
    bool Write(const QString& key, const QString& secret) override;
    bool Remove(const QString& key) override;

    // ~/.config/Korvella/secrets
    static QString DefaultPath();

private:
    QHash<QString, QString> Load() const;
    bool Save(const QHash<QString, QString>& secrets) const;
    QString path_;
};

class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> Read(const QString& key) override {
        auto it = secrets_.find(key);
        return it == secrets_.end() ? std::nullopt : std::optional<QString>(*it);
    }
    bool Write(const QString& key, const QString& secret) override {
        secrets_.insert(key, secret);
        return true;
    }
    bool Remove(const QString& key) override {
        secrets_.remove(key);
        return true;
    }

private:
    QHash<QString, QString> secrets_;
};

// The keychain where a secret service answers, otherwise the private file.
// The choice is made on first use, so a run that never needs a secret never
// probes the desktop.
class DesktopSecretStore : public SecretStore {
public:
    std::optional<QString> Read(const QString& key) override { return Chosen().Read(key); }
    bool Write(const QString& key, const QString& secret) override {
        return Chosen().Write(key, secret);
    }
    bool Remove(const QString& key) override { return Chosen().Remove(key); }

private:
    SecretStore& Chosen();
    std::unique_ptr<SecretStore> chosen_;
};

} // namespace kvl
