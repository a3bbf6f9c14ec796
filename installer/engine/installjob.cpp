#include "installjob.h"

#include "installengine.h"
#include "productinfo.h"
#include "shortcuts.h"
#include "specialfolders.h"
#include "uninstallentry.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The product files in the order they are copied: the installer first, then the program's.
QStringList productFiles() { return Product::setupFiles() + Product::programFiles(); }

QString withoutSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

} // namespace

InstallJob::InstallJob(InstallEngine *engine, InstallState &state, const QString &runningProgram)
    : m_engine(engine)
    , m_state(state)
    , m_runningProgram(runningProgram)
{
}

int InstallJob::run()
{
    report(Status { Status::Processing, 0, false });
    // The engine's block steps overshoot for files smaller than a block; a bar ignores values
    // outside its range, and so does the job.
    if (m_engine)
        m_engine->setProgressHandler([this](int value) {
            if (value >= 0 && value <= 100)
                progress(value);
        });

    int code = 0;
    if (!m_engine)
        code = 2; // nothing can be done, and nothing may claim success
    else if (m_state.installMode == InstallMode::Uninstall)
        code = uninstall();
    else if (m_state.installMode == InstallMode::InitialInstall)
        code = install();
    else
        code = upgrade();
    if (code == Stopped)
        return code;

    if (code != 0) {
        m_state.processState = ProcessState::Aborted;
        report(Status { Status::Failed, code, false });
        return code;
    }
    progress(100);
    m_state.processState = ProcessState::Completed;
    report(Status { Status::Completed, 0,
        m_state.installMode != InstallMode::Uninstall && !m_engine->hasPdfViewer() });
    return 0;
}

bool InstallJob::createShortcuts()
{
    return m_engine && Shortcuts(*m_engine, m_state.programFolder).create();
}

void InstallJob::removeShortcuts()
{
    if (m_engine)
        Shortcuts(*m_engine, m_state.programFolder).remove();
}

void InstallJob::progress(int percent)
{
    // Each value once, as a bar tells its changes.
    if (percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    if (m_progress)
        m_progress(percent);
}

void InstallJob::report(const Status &status) const
{
    if (m_status)
        m_status(status);
}

int InstallJob::uninstall()
{
    InstallEngine &engine = *m_engine;
    const QString data = m_state.dataFolder;

    // Without a data folder there is nothing of ours to delete; an empty path would name
    // the folder setup happens to run in.
    if (!data.isEmpty())
        engine.removePath(data, false);
    progress(20);

    // The maker's data folder goes too when no other product of the maker uses it.
    const QString common = engine.folderPath(Csidl::CommonAppData);
    if (!common.isEmpty() && !data.isEmpty() && data.startsWith(common, Qt::CaseInsensitive)) {
        QString relative = data.mid(common.size());
        relative.chop(1);
        relative.truncate(qMax(0, relative.lastIndexOf(QLatin1Char('/'))));
        // Folder by folder upwards while empty, each reached as the deletion reaches it.
        while (!relative.isEmpty() && engine.removeEmptyFolder(common + relative))
            relative.truncate(qMax(0, relative.lastIndexOf(QLatin1Char('/'))));
    }

    // setup runs from this folder: its own file and the folder stay for the self-removal.
    if (!m_state.programFolder.isEmpty())
        engine.removePath(m_state.programFolder, false);
    progress(40);

    removeShortcuts();
    progress(60);
    progress(80);

    engine.deleteUninstallEntry(QLatin1String(Product::productName));
    m_state.selfRemovalPending = true;
    return 0;
}

int InstallJob::install()
{
    InstallEngine &engine = *m_engine;
    // Without the common data folder kelvo could not keep its settings anywhere.
    if (m_state.dataFolder.isEmpty())
        return 1;
    if (!engine.makeFolder(m_state.dataFolder)
        || !engine.grantFolderAccess(m_state.dataFolder, true))
        return 1;
    progress(3);

    // Nothing is copied into a folder reached through a link or another user's folder.
    const bool folderMade = engine.makeFolder(m_state.programFolder);
    progress(5);

    int code = copyProduct(m_state.programFolder, folderMade);
    if (code == 0)
        code = announce();
    if (code != 0) {
        undoInstall(code, productFiles());
        return code;
    }
    progress(94);
    return 0;
}

int InstallJob::copyProduct(const QString &folder, bool folderMade)
{
    if (!folderMade)
        return 3;
    InstallEngine &engine = *m_engine;
    engine.setSourceDir(m_state.sourceFolder);
    engine.setTargetDir(folder);
    engine.setDirList({ QString() });
    const QStringList files = productFiles();
    if (engine.checkFiles(files) != files.size())
        return 2;
    return engine.copyFiles(5, 90) != files.size() ? 3 : 0;
}

int InstallJob::upgrade()
{
    InstallEngine &engine = *m_engine;
    const QString target = withoutSlash(m_state.programFolder);
    const QString staged = target + QLatin1String(".new");
    const QStringList oldEntry = engine.readUninstallEntry(QLatin1String(Product::productName));
    progress(3);

    // A staging folder a killed run left holds a copy in the making or the version that run
    // replaced; neither is wanted. Nothing is copied into a folder reached through a link.
    engine.removePath(staged, true);
    const bool folderMade = engine.makeFolder(staged + QLatin1Char('/'));
    progress(5);
    if (!goOn(Step::StagingMade))
        return Stopped;

    if (const int code = copyProduct(staged + QLatin1Char('/'), folderMade)) {
        // The installed version was never touched.
        engine.removePath(staged, true);
        return code;
    }
    if (!goOn(Step::Staged))
        return Stopped;

    QString old;
    if (!swapIn(staged, target, &old)) {
        engine.removePath(staged, true);
        return 3;
    }
    if (!goOn(Step::Swapped))
        return Stopped;

    const int code = announce();
    if (code != 0) {
        // The old version is put back only where this run replaced one.
        if (!old.isEmpty() && putBack(old, target)) {
            // The links are remade only where the failed step had already taken them away.
            if (code == 4)
                createShortcuts();
            if (code == 5 && oldEntry.size() == UninstallEntry::valueNames().size())
                engine.writeUninstallEntry(
                    QStringList { QLatin1String(Product::productName) } + oldEntry);
        }
        return code;
    }
    if (!goOn(Step::Announced))
        return Stopped;
    progress(94);

    progress(98);
    if (!old.isEmpty())
        engine.removePath(old, false);
    // So do a backup an earlier installer left beside the folder and an old version a run
    // killed while swapping in two steps left aside.
    for (const char *suffix : { ".backup", ".old" }) {
        const QString leftover = target + QLatin1String(suffix);
        if (QFileInfo::exists(leftover) || QFileInfo(leftover).isSymLink())
            engine.removePath(leftover, false);
    }
    progress(100);
    return 0;
}

bool InstallJob::swapIn(const QString &staged, const QString &target, QString *old)
{
    InstallEngine &engine = *m_engine;
    old->clear();
    if (!QFileInfo(target).isDir() || QFileInfo(target).isSymLink())
        return engine.renameFolder(staged, target);
    if (engine.exchangeFolders(staged, target)) {
        *old = staged;
        return true;
    }
    // No single step: the old version is moved aside and the new one takes its name right
    // after, so only that short moment finds no program.
    const QString aside = target + QLatin1String(".old");
    engine.removePath(aside, true);
    if (!engine.renameFolder(target, aside))
        return false;
    if (!engine.renameFolder(staged, target)) {
        engine.renameFolder(aside, target);
        return false;
    }
    *old = aside;
    return true;
}

bool InstallJob::putBack(const QString &old, const QString &target)
{
    InstallEngine &engine = *m_engine;
    if (engine.exchangeFolders(old, target)) {
        engine.removePath(old, true);
        return true;
    }
    engine.removePath(target, true);
    return !QFileInfo::exists(target) && engine.renameFolder(old, target);
}

int InstallJob::announce()
{
    if (!createShortcuts())
        return 4;
    progress(92);
    QString setupName = m_runningProgram;
    setupName = setupName.mid(setupName.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QLatin1String(Product::productName);
    const QStringList entry { name, name, QLatin1String(Product::productVersion),
        UninstallEntry::uninstallCommand(
            QDir::toNativeSeparators(m_state.programFolder + setupName)),
        QLatin1String(Product::companyName), Product::companyUrl(), Product::companyUrl() };
    return m_engine->writeUninstallEntry(entry) ? 0 : 5;
}

bool InstallJob::goOn(Step step) const { return !m_stepHook || m_stepHook(step); }

void InstallJob::undoInstall(int code, const QStringList &files)
{
    InstallEngine &engine = *m_engine;
    for (const QString &name : files)
        engine.removePath(m_state.programFolder + name, true);
    if (code >= 4)
        removeShortcuts();
    if (code == 5)
        engine.deleteUninstallEntry(QLatin1String(Product::productName));
}
