/*
 * Checks a file against a detached signature stored beside it, using libcrypto functions looked up
 * at run time. verify() gets the function table from crypto(), parses the PEM key, reads the
 * signature, then streams the file through a SHA-256 verification context. Each step that fails
 * ends in false, so only a completed check with a match gives true. The table must be loaded
 * before loadKey() or the Free deleters are used, because they call through its pointers.
 */
#include "opensslinstallertrust.h"

#include "publisherkey.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/pem.h>

#include <memory>
#include <type_traits>

#include <dlfcn.h>

namespace {

// Larger than any signature of a key worth trusting.
constexpr qint64 maxSignatureBytes = 16 * 1024;

// libcrypto is loaded at the first check, not linked: linked, every start of the window would
// load and relocate it (as many relocations as Qt Widgets) for a check that rarely runs.
struct Crypto
{
    // decltype does not evaluate its operand, so these take their exact types from the OpenSSL
    // headers without creating a link dependency.
    decltype(&BIO_new_mem_buf) bioNewMemBuf = nullptr;
    decltype(&BIO_free) bioFree = nullptr;
    decltype(&PEM_read_bio_PUBKEY) readPublicKey = nullptr;
    decltype(&EVP_PKEY_free) keyFree = nullptr;
    decltype(&EVP_MD_CTX_new) contextNew = nullptr;
    decltype(&EVP_MD_CTX_free) contextFree = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerifyUpdate) verifyUpdate = nullptr;
    decltype(&EVP_DigestVerifyFinal) verifyFinal = nullptr;
    bool loaded = false;
};

// The library of the version built against, or nothing loaded when any function is missing.
const Crypto &crypto()
{
    // Filled once per process, so a failed load is remembered too and not tried again. The library
    // is not closed, which keeps the pointers valid until exit.
    static const Crypto functions = [] {
        Crypto c;
        void *library
            = dlopen("libcrypto.so." QT_STRINGIFY(OPENSSL_SHLIB_VERSION), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return c;
        bool all = true;
        const auto take = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(library, name));
            // One missing function keeps this false to the end, so a partly filled table is not
            // reported as loaded.
            all = all && function;
        };
        take(c.bioNewMemBuf, "BIO_new_mem_buf");
        take(c.bioFree, "BIO_free");
        take(c.readPublicKey, "PEM_read_bio_PUBKEY");
        take(c.keyFree, "EVP_PKEY_free");
        take(c.contextNew, "EVP_MD_CTX_new");
        take(c.contextFree, "EVP_MD_CTX_free");
        take(c.sha256, "EVP_sha256");
        take(c.verifyInit, "EVP_DigestVerifyInit");
        take(c.verifyUpdate, "EVP_DigestVerifyUpdate");
        take(c.verifyFinal, "EVP_DigestVerifyFinal");
        c.loaded = all;
        return c;
    }();
    return functions;
}

// unique_ptr skips its deleter for null, so a failed OpenSSL call leaves nothing to free.
struct FreeKey
{
    void operator()(EVP_PKEY *key) const { crypto().keyFree(key); }
};
struct FreeContext
{
    void operator()(EVP_MD_CTX *context) const { crypto().contextFree(context); }
};
struct FreeBio
{
    void operator()(BIO *bio) const { crypto().bioFree(bio); }
};

// Null when the text does not parse as a public key. The BIO only reads from pem's memory, so pem
// must outlive it, which it does within this call.
std::unique_ptr<EVP_PKEY, FreeKey> loadKey(const QByteArray &pem)
{
    std::unique_ptr<BIO, FreeBio> bio(crypto().bioNewMemBuf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    return std::unique_ptr<EVP_PKEY, FreeKey>(
        crypto().readPublicKey(bio.get(), nullptr, nullptr, nullptr));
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
    // Without the library nothing can be shown to be signed.
    const Crypto &c = crypto();
    if (!c.loaded)
        return false;
    const auto key = loadKey(m_key);
    if (!key)
        return false;

    // A signature file of exactly 16384 bytes still passes the limit; 16385 bytes are refused
    // before anything is read.
    QFile signatureFile(path + signatureSuffix());
    if (!signatureFile.open(QIODevice::ReadOnly) || signatureFile.size() > maxSignatureBytes)
        return false;
    const QByteArray signature = signatureFile.read(maxSignatureBytes);
    if (signature.isEmpty())
        return false;

    QFile installer(path);
    if (!installer.open(QIODevice::ReadOnly))
        return false;
    std::unique_ptr<EVP_MD_CTX, FreeContext> context(c.contextNew());
    if (!context || c.verifyInit(context.get(), nullptr, c.sha256(), nullptr, key.get()) != 1)
        return false;
    // Read in blocks: the installer may be hundreds of megabytes.
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    // A 300 MiB installer takes 300 full blocks and then a read of 0, which ends the loop. A
    // negative count is a read error and must not pass for the end of the file.
    for (;;) {
        const qint64 n = installer.read(buffer.get(), 1 << 20);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (c.verifyUpdate(context.get(), buffer.get(), size_t(n)) != 1)
            return false;
    }
    // The result is 1 for a match, 0 for a mismatch and may be negative on error, so a plain truth
    // test would accept an error.
    return c.verifyFinal(context.get(),
               reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()))
        == 1;
}
