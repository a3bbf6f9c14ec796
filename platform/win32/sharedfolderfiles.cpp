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
