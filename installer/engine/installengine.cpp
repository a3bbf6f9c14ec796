#include "installengine.h"

#include "blocktransfer.h"
#include "fileplacement.h"
#include "foldertree.h"
#include "specialfolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryFile>

#include <climits>
#include <memory>

namespace {

constexpr qint64 kBlockSize = 65536;
constexpr qint64 kBlocksPerTransfer = 16;

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Rounds a bar position; positions far outside any range saturate instead of overflowing.
int barValue(float position)
{
    const double value = double(position) + 0.5;
    if (!(value > double(INT_MIN)))
        return INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return int(value);
}

// Program files are read by everyone; programs stay startable for everyone. Nothing else of
// the source's mode is taken over.
bool setTargetPermissions(const QFile &source, QFileDevice &target)
{
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (source.permissions() & QFileDevice::ExeOwner)
        perms |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return target.setPermissions(perms);
}

// A fresh file beside the target, created exclusively, so nothing already there (a link
// above all) is written through. Unbuffered: every block goes straight to the system, so a
// failed write shows at once.
class FreshFile : public QTemporaryFile
{
public:
    explicit FreshFile(const QString &targetPath)
        : QTemporaryFile(targetPath + QLatin1String(".XXXXXX"))
    {
    }
    bool create() { return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

} // namespace

void InstallEngine::Bar::set(int value) const
{
    if (handler)
        handler(value);
    else if (object)
        setValue.invoke(object, Qt::DirectConnection, Q_ARG(int, value));
}

InstallEngine::InstallEngine(const EngineSystem &system)
    : m_system(system)
{
}

bool InstallEngine::setProgressBars(QObject *mainBar, QObject *fileBar)
{
    Bar bars[2];
    QObject *objects[2] = { mainBar, fileBar };
    for (int i = 0; i < 2; ++i) {
        if (!objects[i])
            continue;
        const QMetaObject *meta = objects[i]->metaObject();
        if (qstrcmp(meta->className(), "QProgressBar") != 0)
            return false;
        const int index = meta->indexOfMethod("setValue(int)");
        if (index < 0)
            return false;
        bars[i].object = objects[i];
        bars[i].setValue = meta->method(index);
    }
    m_progressBar = bars[0];
    m_fileProgressBar = bars[1];
    return true;
}

void InstallEngine::setProgressHandler(std::function<void(int value)> handler)
{
    m_progressBar = Bar();
    m_progressBar.handler = std::move(handler);
    m_fileProgressBar = Bar();
}

void InstallEngine::report(const char *message, const QString &arg) const
{
    if (m_errorHandler)
        m_errorHandler(QString::fromLatin1(message).arg(arg));
}

int InstallEngine::setSourceDir(const QString &path)
{
    if (!QFileInfo(path).isDir()) {
        m_readyFlags &= ~SourceReady;
        return PreconditionMissing;
    }
    m_sourceDir = withSlash(path);
    m_readyFlags |= SourceReady;
    return 0;
}

int InstallEngine::setTargetDir(const QString &path)
{
    m_targetDir = withSlash(path);
    m_readyFlags |= TargetReady;
    return 0;
}

int InstallEngine::setDirList(const QStringList &list)
{
    if (list.isEmpty())
        return PreconditionMissing;
    m_dirList = list;
    m_readyFlags |= DirListReady;
    return int(list.size());
}

int InstallEngine::checkFiles(const QStringList &files)
{
    if (!(m_readyFlags & SourceReady) || files.isEmpty())
        return PreconditionMissing;
    m_fileList = files;
    m_readyFlags |= FileListReady;

    int found = 0;
    for (const QString &name : files) {
        if (QFile::exists(m_sourceDir + name))
            ++found;
        else
            report("Error: Missing file (%1)", name);
    }
    return found;
}

int InstallEngine::copyFiles(int start, int end)
{
    m_progressBar.set(start);
    const int all = SourceReady | TargetReady | DirListReady | FileListReady;
    if ((m_readyFlags & all) != all)
        return PreconditionMissing;

    // Every file must open before anything is written. The total is 64 bits wide so that
    // files beyond 2 GiB still give a sensible bar.
    qint64 total = 0;
    // A target that is its own source is refused here too, before anything is written.
    for (auto it = m_fileList.crbegin(); it != m_fileList.crend(); ++it) {
        QFile source(m_sourceDir + *it);
        if (!openSource(source))
            return CannotOpen;
        if (const int refused = refuseSelfCopy(source, m_targetDir + *it))
            return refused;
        total += source.size();
    }

    const float mainStep = float(double(kBlockSize) / (double(total) / double(end - start)));
    float mainPos = float(start);
    std::unique_ptr<char[]> buffer(new char[kBlockSize]);
    for (const QString &name : qAsConst(m_fileList)) {
        const int result = copyOne(name, mainStep, &mainPos, buffer.get());
        if (result != 0)
            return result;
    }
    return int(m_fileList.size());
}

bool InstallEngine::openSource(QFile &source) const
{
    // A pipe named like a product file would block the open: only plain files are opened,
    // and what was opened is checked once more.
    FilePlacement::Id id;
    if (!QFileInfo(source.fileName()).isFile()
        || !source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !m_system.placement->identifyHandle(source.handle(), &id) || !id.regular) {
        report("Error: Open file (%1) for reading failed", source.fileName());
        return false;
    }
    return true;
}

int InstallEngine::refuseSelfCopy(const QFile &source, const QString &targetPath) const
{
    // The same folder chosen twice, a target folder that links to the source folder, a target
    // file that is a link or a hard link to the source: replacing it would lose the source.
    FilePlacement::Id from;
    FilePlacement::Id to;
    if (m_system.placement->identifyHandle(source.handle(), &from)
        && m_system.placement->identifyPath(targetPath, &to) && from.sameFile(to)) {
        report("Error: File (%1) would be copied onto itself", targetPath);
        return SameFile;
    }
    return 0;
}

int InstallEngine::copyOne(const QString &name, float mainStep, float *mainPos, char *buffer)
{
    QFile source(m_sourceDir + name);
    const QString targetPath = m_targetDir + name;
    if (!openSource(source))
        return CannotOpen;

    float fileStep = float(double(kBlockSize) / (double(source.size()) / 100.0));
    if (!(fileStep <= 100.0f))
        fileStep = 100.0f;
    float filePos = 0.0f;
    m_fileProgressBar.set(0);

    if (const int refused = refuseSelfCopy(source, targetPath))
        return refused;
    // Removed again unless it took the target's place.
    FreshFile target(targetPath);
    if (!target.create()) {
        report("Error: Creating file (%1) failed", targetPath);
        return CannotOpen;
    }

    // The bars move once per block of 64 KiB, however the bytes travel.
    const auto blocksDone = [&](qint64 blocks) {
        for (; blocks > 0; --blocks) {
            *mainPos += mainStep;
            filePos += fileStep;
            m_progressBar.set(barValue(*mainPos));
            m_fileProgressBar.set(barValue(filePos));
        }
    };

    // The system moves the bytes it knows of in large pieces, sparing the copy through our
    // buffer. Anything it refuses or leaves short goes through the buffer from the last
    // whole block on, which also names the side that failed.
    const qint64 size = source.size();
    qint64 moved = 0;
    while (moved < size) {
        const qint64 want = qMin(kBlocksPerTransfer * kBlockSize, size - moved);
        const qint64 got = m_system.transfer->transfer(source.handle(), target.handle(), want);
        if (got != want) {
            const qint64 whole = got > 0 ? got / kBlockSize : 0;
            blocksDone(whole);
            moved += whole * kBlockSize;
            break;
        }
        blocksDone((got + kBlockSize - 1) / kBlockSize);
        moved += got;
    }
    if (!(source.seek(moved) && target.seek(moved) && target.resize(moved))) {
        report("Error: Reading data from file (%1)", source.fileName());
        return CopyBroken;
    }

    // Reading until nothing comes also copies files whose size the system reports as 0.
    for (;;) {
        const qint64 got = source.read(buffer, kBlockSize);
        if (got < 0) {
            report("Error: Reading data from file (%1)", source.fileName());
            return CopyBroken;
        }
        if (got == 0)
            break;
        if (target.write(buffer, got) != got) {
            report("Error: Writing data to file (%1)", targetPath);
            return CopyBroken;
        }
        blocksDone(1);
    }

    // The times go onto the still open file; closing and renaming it change neither.
    const QDateTime modified = source.fileTime(QFileDevice::FileModificationTime);
    if (!modified.isValid() || !target.setFileTime(modified, QFileDevice::FileModificationTime)
        || !target.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileAccessTime)
        || !setTargetPermissions(source, target)) {
        report("Error: stat/utime failed for file (%1)", targetPath);
        return CopyBroken;
    }
    target.close();

    // The target may have been swapped for a link to the source meanwhile.
    if (const int refused = refuseSelfCopy(source, targetPath))
        return refused;
    if (!m_system.placement->replace(target.fileName(), targetPath)) {
        report("Error: Creating file (%1) failed", targetPath);
        return CannotOpen;
    }
    target.setAutoRemove(false);
    return 0;
}

QString InstallEngine::backupPath() const
{
    return m_targetDir.left(m_targetDir.size() - 1) + QLatin1String(".backup");
}

int InstallEngine::backupTarget(int start, int end)
{
    m_progressBar.set(start);
    if (!(m_readyFlags & TargetReady))
        return PreconditionMissing;

    if (!QFileInfo(m_targetDir).isDir()) {
        m_backupMade = false;
        m_progressBar.set(end);
        return NothingToDo;
    }
    // A backup left from an earlier run blocks the rename; the job then copies over the
    // old folder, so this still counts as a backup.
    if (!m_system.tree->rename(m_targetDir.left(m_targetDir.size() - 1), backupPath()))
        report("Error: Renaming directory (%1) failed", m_targetDir);
    m_backupMade = true;
    m_progressBar.set(end);
    return 0;
}

int InstallEngine::removeBackup(int start, int end)
{
    m_progressBar.set(start);
    if (!(m_readyFlags & TargetReady))
        return PreconditionMissing;
    if (!m_backupMade)
        return NothingToDo;
    removePath(backupPath(), false);
    m_progressBar.set(end);
    return 0;
}

bool InstallEngine::removePath(const QString &path, bool quiet)
{
    // A link goes as a link, also when named with a final '/': nothing it points to is
    // touched.
    FolderTree::Failure failed;
    if (!quiet) {
        failed = [this](const QString &what, bool folder) {
            report(folder ? "Error: Removal of directory (%1) failed"
                          : "Error: Removal of file (%1) failed",
                what);
        };
    }
    return m_system.tree->remove(path, failed) || quiet;
}

bool InstallEngine::makeFolder(const QString &path)
{
    if (m_system.tree->makeFolders(path, 0755))
        return true;
    report("Error: Creating directory (%1) failed", path);
    return false;
}

bool InstallEngine::removeEmptyFolder(const QString &path)
{
    return m_system.tree->removeEmptyFolder(path);
}

bool InstallEngine::renameFolder(const QString &from, const QString &to)
{
    return m_system.tree->rename(from, to);
}

bool InstallEngine::exchangeFolders(const QString &first, const QString &second)
{
    return m_system.tree->exchange(first, second);
}

QString InstallEngine::folderPath(int csidl) const { return m_system.folders->folderPath(csidl); }
