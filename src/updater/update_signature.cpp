/*
 * Checks a downloaded file against a base64 Ed25519 signature using libcrypto and the PEM public
 * key the object holds. Verify decodes the signature, reads the whole file, loads the key from
 * memory and runs a one-shot digest verify. Each failing step returns false through Fail with its
 * own reason.
 */
#include "updater/update_signature.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace kvl {

namespace {

// Raw Ed25519 signatures are 64 bytes, so any other decoded length is rejected before the file is
// opened.
constexpr qsizetype kEd25519SignatureBytes = 64;
// Far above any installer; a file this large is not read into memory.
constexpr qint64 kMaxSignedBytes = qint64(1) << 31;

// unique_ptr deleters, so each libcrypto object is freed on every early return.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

// Stores the reason only when the caller gave somewhere to put it, and yields false so callers can
// return it directly.
bool Fail(QString* why, const QString& text) {
    if (why) {
        *why = text;
    }
    return false;
}

} // namespace

bool Ed25519SignatureCheck::Verify(const QString& path, const QByteArray& signatureBase64,
                                   QString* why) const {
    const auto decoded = QByteArray::fromBase64Encoding(
        signatureBase64.trimmed(),
        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes stray characters fail the decode instead of being skipped.
    if (!decoded || decoded.decoded.size() != kEd25519SignatureBytes) {
        return Fail(why, QStringLiteral("the signature is not a base64 Ed25519 signature"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSignedBytes) {
        return Fail(why, QStringLiteral("the downloaded file could not be read"));
    }
    const QByteArray content = file.readAll();
    std::unique_ptr<BIO, BioFree> bio(
        BIO_new_mem_buf(publicKeyPem_.constData(), int(publicKeyPem_.size())));
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
        return Fail(why, QStringLiteral("the built-in public key is not an Ed25519 key"));
    }
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return Fail(why, QStringLiteral("the signature check could not start"));
    }
    const int verdict = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
        size_t(decoded.decoded.size()), reinterpret_cast<const unsigned char*>(content.constData()),
        size_t(content.size()));
    if (verdict != 1) {
        return Fail(why, QStringLiteral("the signature does not match the downloaded file"));
    }
    return true;
}

} // namespace kvl
