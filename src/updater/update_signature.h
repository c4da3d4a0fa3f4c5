#pragma once

#include <QByteArray>
#include <QString>

namespace kvl {

// Whether a downloaded file is the maker's: its exact bytes against a
// signature.
class SignatureCheck {
public:
    virtual ~SignatureCheck() = default;
    // True when `signatureBase64` is a valid signature of the file's bytes;
    // otherwise false with the reason in `why`.
    virtual bool Verify(const QString& path, const QByteArray& signatureBase64,
                        QString* why) const = 0;
};

// Ed25519 through libcrypto, against one public key (PEM).
class Ed25519SignatureCheck : public SignatureCheck {
public:
    explicit Ed25519SignatureCheck(QByteArray publicKeyPem)
        : publicKeyPem_(std::move(publicKeyPem)) {}
    bool Verify(const QString& path, const QByteArray& signatureBase64,
                QString* why) const override;

private:
    QByteArray publicKeyPem_;
};

} // namespace kvl
