#include "sharedsettings.h"

#include "sharedfolderfiles.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// A new file beside target, created exclusively: nothing planted under its name is opened.
bool createFresh(const QString &target, QFile *fresh)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        fresh->setFileName(target + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate(), 16));
        if (fresh->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
    }
    return false;
}

bool takesNewFiles(const QString &target)
{
    QFile probe;
    return createFresh(target, &probe) && probe.remove();
}

// Puts bytes in place of target in one step; where the folder refuses that, writes the regular
// file target itself when this user may.
bool publish(const QString &target, const QByteArray &bytes, SharedFileState current)
{
    const bool inPlace = current == SharedFileState::Writable;
    QFile fresh;
    if (!createFresh(target, &fresh))
        return inPlace && overwriteFile(target, bytes);
    // Every user's kelvo reads the file: the folder's inherited rights or the umask may not
    // grant that on their own.
    const QFile::Permissions readable
        = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    const bool written = fresh.write(bytes) == bytes.size() && fresh.flush()
        && ((fresh.permissions() & readable) == readable
            || fresh.setPermissions(fresh.permissions() | readable));
    fresh.close();
    if (written && replaceFile(fresh.fileName(), target))
        return true;
    fresh.remove();
    return written && inPlace && overwriteFile(target, bytes);
}

} // namespace

std::unique_ptr<SharedSettings> SharedSettings::open(const QString &path)
{
    QByteArray bytes;
    const SharedFileState state = readSharedFile(path, MaxFileBytes, &bytes);
    if (state == SharedFileState::Refused || state == SharedFileState::ReadOnly)
        return nullptr;
    // Writable was opened for writing; anything else is replaced, which needs a new name.
    if (state != SharedFileState::Writable && !takesNewFiles(path))
        return nullptr;

    PrivateFolder copy { QTemporaryDir(
        privateFolder() + QLatin1String("/kelvaro-settings-XXXXXX")) };
    if (!copy.folder.isValid())
        return nullptr;
    const QString copyPath = copy.folder.filePath(QStringLiteral("kelvo.ini"));
    QFile file(copyPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()
        || !file.flush())
        return nullptr;
    file.close();
    return std::unique_ptr<SharedSettings>(
        new SharedSettings(std::move(copy), copyPath, path, bytes));
}

SharedSettings::SharedSettings(PrivateFolder &&folder, const QString &copyPath,
    const QString &sharedPath, const QByteArray &bytes)
    : PrivateFolder(std::move(folder))
    , QSettings(copyPath, QSettings::IniFormat)
    , m_sharedPath(sharedPath)
    , m_shared(bytes)
{
}

SharedSettings::~SharedSettings() { syncShared(); }

bool SharedSettings::event(QEvent *event)
{
    // Qt's own deferred write after a change: it goes to the shared file as well.
    if (event->type() == QEvent::UpdateRequest) {
        syncShared();
        return true;
    }
    return QSettings::event(event);
}

void SharedSettings::syncShared()
{
    QByteArray bytes;
    const SharedFileState state = readSharedFile(m_sharedPath, MaxFileBytes, &bytes);
    // A file that is missing or not a regular one holds nothing to take in: this run's copy
    // stands, and goes back to the shared name once it changes.
    if (state == SharedFileState::Writable || state == SharedFileState::ReadOnly) {
        if (bytes != readCopy())
            writeCopy(bytes);
        m_shared = bytes;
    }
    sync();

    // A copy that could not be written or read back (a cleaner may have taken the temporary
    // folder) must not reach the shared file as empty settings.
    QFile copy(fileName());
    const bool copied = status() != QSettings::AccessError && copy.open(QIODevice::ReadOnly);
    const QByteArray merged = copied ? copy.readAll() : QByteArray();
    if (copied && merged == m_shared)
        return;
    if (copied && state != SharedFileState::ReadOnly && state != SharedFileState::Refused
        && publish(m_sharedPath, merged, state)) {
        m_shared = merged;
        return;
    }
    std::fprintf(stderr, "kelvo: %s could not be written; the settings are kept for this run\n",
        QFile::encodeName(QDir::toNativeSeparators(m_sharedPath)).constData());
}

bool SharedSettings::writeCopy(const QByteArray &bytes)
{
    QFile file(fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    // QSettings reads its file again only when size or time differ from what it saw last; a
    // time of its own for each copy makes sure it does.
    file.setFileTime(
        QDateTime::fromSecsSinceEpoch(++m_generation, Qt::UTC), QFileDevice::FileModificationTime);
    return written;
}

QByteArray SharedSettings::readCopy() const
{
    QFile file(fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
