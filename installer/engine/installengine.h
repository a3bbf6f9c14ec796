#pragma once

#include <QMetaMethod>
#include <QString>
#include <QStringList>

#include <functional>

class AdminLaunch;
struct AdminRule;
class BlockTransfer;
class QFile;
class FilePlacement;
class FolderTree;
class FolderAccess;
class PdfAssociation;
class QObject;
class ShellLinks;
class SpecialFolders;
class UninstallRegistry;

// The parts of the operating system the engine works through; not owned, none null.
struct EngineSystem
{
    const SpecialFolders *folders = nullptr;
    BlockTransfer *transfer = nullptr; // moves file contents inside the system where it can
    const FilePlacement *placement = nullptr;
    const FolderTree *tree = nullptr; // every folder made, renamed or deleted
    ShellLinks *links = nullptr;
    FolderAccess *access = nullptr;
    const PdfAssociation *pdf = nullptr;
    AdminLaunch *adminLaunch = nullptr; // null: programs ask for their rights themselves
};

// The installer's file operations: copying the product files with progress, setting an old
// program folder aside and deleting it, deleting trees; and what it asks of the desktop: link
// files, the data folder's access, a PDF viewer. One engine serves one job.
// Int results: 0 or more success, or one of the Failure codes.
class InstallEngine
{
public:
    enum Failure {
        NothingToDo = -2,
        CopyBroken = -5, // a copy failed half way
        PreconditionMissing = -12,
        CannotOpen = -13, // a file cannot be opened or created
        SameFile = -14, // a target is the very file it would be copied from
    };

    using ErrorHandler = void (*)(const QString &message);

    enum ReadyFlag {
        SourceReady = 1,
        TargetReady = 2,
        DirListReady = 4,
        FileListReady = 8,
    };

    explicit InstallEngine(const EngineSystem &system);

    // Stores the main and the per-file bar (either may be null). Each non-null one must be a
    // QProgressBar exactly; otherwise returns false and keeps the bars it had.
    bool setProgressBars(QObject *mainBar, QObject *fileBar);
    // Sends the main bar's values to handler instead of a bar, for a caller without widgets;
    // the per-file bar is dropped. A later setProgressBars replaces it.
    void setProgressHandler(std::function<void(int value)> handler);
    // Receives every error message; null reports nothing.
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = handler; }

    // 0; PreconditionMissing when the folder does not exist (the ready bit is cleared, the old
    // folder stays).
    int setSourceDir(const QString &path);
    // 0; the folder need not exist yet.
    int setTargetDir(const QString &path);
    // The number of entries; PreconditionMissing for an empty list.
    int setDirList(const QStringList &list);
    // The number of listed files present in the source folder; PreconditionMissing without a
    // source or list.
    int checkFiles(const QStringList &files);
    // Copies the checked files, moving the bars from start to end; the number of files, or
    // PreconditionMissing, CannotOpen, CopyBroken or SameFile. Each target is written as a
    // fresh file beside it and renamed over it, so a failed copy leaves the old target whole
    // and a link in its place is replaced, never written through. Only plain source files
    // are copied.
    int copyFiles(int start, int end);
    // Renames the target folder to "<target>.backup"; 0, NothingToDo when there is no target
    // folder, PreconditionMissing without a target. A failed rename is reported and still
    // counts as a backup.
    int backupTarget(int start, int end);
    // Deletes the backup made by backupTarget; 0, NothingToDo when none was made,
    // PreconditionMissing without a target.
    int removeBackup(int start, int end);
    // Deletes a file, a link (never what it points to) or a folder tree, entering no link at
    // any depth (see FolderTree). False when anything resisted, unless quiet.
    bool removePath(const QString &path, bool quiet);
    // Makes a folder and its missing parents, each new one 0755 whatever the umask, never
    // through a link or another user's folder; false after reporting when that failed.
    bool makeFolder(const QString &path);
    // Deletes the folder when it is empty; false when it stays.
    bool removeEmptyFolder(const QString &path);
    // Renames a folder within its folder, never over anything; false when nothing moved.
    bool renameFolder(const QString &from, const QString &to);
    // Swaps two folders within their folder in one step (see FolderTree::exchange); false when
    // nothing moved, also where the system cannot do it in one step.
    bool exchangeFolders(const QString &first, const QString &second);

    // The special folder with '/' separators and a final '/'; empty when unknown.
    QString folderPath(int csidl) const;
    // Writes a link file; false for an empty target or link file, a negative icon index or
    // show command, or when it could not be written (its folder must exist).
    bool createShellLink(const QString &target, const QString &arguments,
        const QString &workingFolder, const QString &description, const QString &iconFile,
        int iconIndex, int showCommand, const QString &linkFile);
    // The ending of link file names on this system, with its dot.
    QString shellLinkSuffix() const;
    // Opens the folder to every local user (see FolderAccess); false for an empty or missing
    // path or when the access list was not changed.
    bool grantFolderAccess(const QString &path, bool contentsOnly);
    // Whether the system knows a program that shows PDF documents.
    bool hasPdfViewer() const;
    // Lets menu entries start the rule's program with administrator rights (see AdminLaunch);
    // true where the system needs nothing for it.
    bool allowAdminStart(const AdminRule &rule);
    // False when the rule is still in place.
    bool revokeAdminStart(const QString &id);
    // The link target and arguments that start program with administrator rights.
    void adminStartCommand(const QString &program, QString *target, QString *arguments) const;

    // The list of installed programs the uninstall entry goes to; none writes and reads
    // nothing.
    void setUninstallRegistry(UninstallRegistry *registry) { m_uninstall = registry; }
    // Key name and three to six values: see UninstallEntry::write.
    bool writeUninstallEntry(const QStringList &entry);
    // The six values, or empty when the key cannot be opened: see UninstallEntry::read.
    QStringList readUninstallEntry(const QString &keyName) const;
    // False only when the parent of the product keys cannot be opened.
    bool deleteUninstallEntry(const QString &keyName);

    int readyFlags() const { return m_readyFlags; }
    bool backupMade() const { return m_backupMade; }
    QString sourceDir() const { return m_sourceDir; }
    QString targetDir() const { return m_targetDir; }
    QStringList dirList() const { return m_dirList; }
    QStringList fileList() const { return m_fileList; }

private:
    // A bar reached through its setValue(int) slot, so this library needs no widgets.
    struct Bar
    {
        QObject *object = nullptr;
        QMetaMethod setValue;
        std::function<void(int)> handler; // instead of an object
        void set(int value) const;
    };

    void report(const char *message, const QString &arg) const;
    QString backupPath() const;
    // Copies one file; 0 or the failure code after reporting.
    int copyOne(const QString &name, float mainStep, float *mainPos, char *buffer);
    // Opens a plain source file for reading without waiting on a pipe; false after reporting.
    bool openSource(QFile &source) const;
    // SameFile after reporting when the target path names the open source, else 0.
    int refuseSelfCopy(const QFile &source, const QString &targetPath) const;

    EngineSystem m_system;
    bool m_backupMade = false;
    QString m_sourceDir;
    QString m_targetDir;
    QStringList m_dirList;
    QStringList m_fileList;
    Bar m_progressBar;
    Bar m_fileProgressBar;
    int m_readyFlags = 0;
    ErrorHandler m_errorHandler = nullptr;
    UninstallRegistry *m_uninstall = nullptr;
};
