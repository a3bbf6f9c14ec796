#include "opensslinstallertrust.h"

#include "publisherkey.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// Larger than any signature of a key worth trusting.
constexpr qint64 maxSignatureBytes = 16 * 1024;

struct FreeKey
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct FreeContext
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct FreeBio
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};

std::unique_ptr<EVP_PKEY, FreeKey> loadKey(const QByteArray &pem)
{
    std::unique_ptr<BIO, FreeBio> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    return std::unique_ptr<EVP_PKEY, FreeKey>(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

} // namespace

OpenSslInstallerTrust::OpenSslInstallerTrust()
    : m_key(QByteArray(publisherKeyPem))
{
}

OpenSslInstallerTrust::OpenSslInstallerTrust(const QByteArray &publicKeyPem)
    : m_key(publicKeyPem)
{
}

bool OpenSslInstallerTrust::isInstallerName(const QString &fileName) const
{
    return fileName == QLatin1String("setup");
}

QString OpenSslInstallerTrust::signatureSuffix() const { return QStringLiteral(".sig"); }

bool OpenSslInstallerTrust::verify(const QString &path) const
{
    const auto key = loadKey(m_key);
    if (!key)
        return false;

    QFile signatureFile(path + signatureSuffix());
    if (!signatureFile.open(QIODevice::ReadOnly) || signatureFile.size() > maxSignatureBytes)
        return false;
    const QByteArray signature = signatureFile.read(maxSignatureBytes);
    if (signature.isEmpty())
        return false;

    QFile installer(path);
    if (!installer.open(QIODevice::ReadOnly))
        return false;
    std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
    if (!context
        || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    // Read in blocks: the installer may be hundreds of megabytes.
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (;;) {
        const qint64 n = installer.read(buffer.get(), 1 << 20);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (EVP_DigestVerifyUpdate(context.get(), buffer.get(), size_t(n)) != 1)
            return false;
    }
    return EVP_DigestVerifyFinal(context.get(),
               reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()))
        == 1;
}
