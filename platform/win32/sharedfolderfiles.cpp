/*
 * Adapts the core's file functions to Qt types: paths become native wide strings, byte arrays
 * become std::string and back, and the core's result codes become the SharedFileState values. The
 * file work itself happens in the core.
 */
#include "sharedfolderfiles.h"

#include "sharedfiles.h"

#include <QDir>

namespace {

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

QByteArray readRegularFileStart(const QString &path, int maxBytes)
{
    std::string bytes;
    // The limit is checked before the cast, since -1 would become 4294967295 as an unsigned long.
    // An empty result stands for a bad limit, a failed read and an empty file alike.
    if (maxBytes <= 0
        || !wincore::readFileStart(nativePath(path), static_cast<unsigned long>(maxBytes), &bytes))
        return QByteArray();
    return QByteArray(bytes.data(), int(bytes.size()));
}

bool replaceFile(const QString &fresh, const QString &target)
{
    return wincore::replaceFile(nativePath(fresh), nativePath(target));
}

bool overwriteFile(const QString &path, const QByteArray &bytes)
{
    return wincore::overwriteFile(
        nativePath(path), std::string(bytes.constData(), size_t(bytes.size())));
}

SharedFileState readSharedFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    std::string read;
    // Limits the count to 0 through 2147483647, so a negative maxBytes asks for 0 bytes and a 5 GB
    // limit does not wrap in the 32-bit unsigned long.
    const unsigned long cap
        = static_cast<unsigned long>(qBound(qint64(0), maxBytes, qint64(0x7fffffff)));
    const wincore::SharedFile found = wincore::readSharedFile(nativePath(path), cap, &read);
    *bytes = QByteArray(read.data(), qsizetype(read.size()));
    // The bytes are handed over before the state is looked at, so the caller must judge them by
    // the returned state.
    switch (found) {
    case wincore::SharedFile::Missing:
        return SharedFileState::Missing;
    case wincore::SharedFile::Writable:
        return SharedFileState::Writable;
    case wincore::SharedFile::ReadOnly:
        return SharedFileState::ReadOnly;
    case wincore::SharedFile::Foreign:
        return SharedFileState::Foreign;
    case wincore::SharedFile::Refused:
        break;
    }
    // Reached for Refused and for any value the switch does not name, so an unknown answer counts
    // as refused.
    return SharedFileState::Refused;
}

QString privateFolder()
{
    // The temporary folder lies in the user's profile, which other users cannot write.
    return QDir::tempPath();
}
