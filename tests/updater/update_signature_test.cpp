/*
 * Checks Ed25519SignatureCheck against key pairs that OpenSSL generates for the test. A file is
 * written to a temporary folder and signed in several ways. Verify must accept only a base64
 * signature by the matching key over exactly those bytes, with a trailing line end allowed, and
 * must give a reason whenever it rejects.
 */
#include "updater/update_signature.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace kvl {
namespace {

// A key pair made for the test: the public half as PEM, and a signer.
class TestKey {
public:
    // Each TestKey generates its own new Ed25519 key, so maker and other never share a key; the
    // destructor frees it.
    TestKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~TestKey() { EVP_PKEY_free(key_); }
    // The public half is written as PEM into a memory BIO, and its bytes are copied out before the
    // BIO is freed, since the data pointer belongs to the BIO.
    QByteArray PublicPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key_);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }
    // Ed25519 signs the message itself, so no digest is given to EVP_DigestSignInit and the
    // one-shot EVP_DigestSign is used. The 64-byte signature is returned base64-encoded.
    QByteArray Sign(const QByteArray& content) const {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(context, signature, &length,
                       reinterpret_cast<const unsigned char*>(content.constData()),
                       size_t(content.size()));
        EVP_MD_CTX_free(context);
        return QByteArray(reinterpret_cast<const char*>(signature), qsizetype(length)).toBase64();
    }

private:
    EVP_PKEY* key_;
};

TEST(UpdateSignature, OnlyTheKeysSignatureOfTheExactBytesPasses) {
    const TestKey maker;
    const TestKey other;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kvupdate.exe"));
    const QByteArray content = QByteArray("#!/bin/sh\necho installer\n").repeated(100);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    const Ed25519SignatureCheck check(maker.PublicPem());
    QByteArray flipped = content;
    // One changed byte gives content of the same length that a signature over the original must
    // not match.
    flipped[10] = 'X';
    const struct {
        const char* name;
        QByteArray signature;
        bool passes;
    } cases[] = {
        {"the maker's signature", maker.Sign(content), true},
        {"with a line end", maker.Sign(content) + "\r\n", true},
        {"of other bytes", maker.Sign(flipped), false},
        {"of a prefix", maker.Sign(content.left(content.size() - 1)), false},
        {"by another key", other.Sign(content), false},
        {"not base64", "!!!!", false},
        {"too short", maker.Sign(content).left(40), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(check.Verify(path, c.signature, &why), c.passes) << c.name;
        EXPECT_EQ(why.isEmpty(), c.passes) << c.name;
    }

    // A key that is not Ed25519 (or not a key) passes nothing.
    QString why;
    EXPECT_FALSE(Ed25519SignatureCheck("not a key").Verify(path, maker.Sign(content), &why));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
} // namespace kvl
