// The action page's job: installing, re-installing, upgrading or uninstalling the product.
#include "actionpage.h"

#include "installengine.h"
#include "productinfo.h"
#include "shortcuts.h"
#include "specialfolders.h"
#include "uninstallentry.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWizard>

namespace {

// The product files in the order they are copied: the installer first, then the program's.
QStringList productFiles() { return Product::setupFiles() + Product::programFiles(); }

QString withoutSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

} // namespace

bool ActionPage::createShortcuts()
{
    return m_context.engine && Shortcuts(*m_context.engine, m_context.state.programFolder).create();
}

void ActionPage::removeShortcuts()
{
    if (m_context.engine)
        Shortcuts(*m_context.engine, m_context.state.programFolder).remove();
}

void ActionPage::runJob()
{
    InstallState *w = &m_context.state;
    QWizard *wizard = this->wizard();

    const QString text = m_form.title2->text();
    const int lineBreak = text.indexOf(QLatin1Char('\n'));
    const QString heading = lineBreak < 0 ? QString() : text.left(lineBreak + 1);
    m_form.title2->setText(heading + tr("Processing...") + QLatin1Char('\n'));
    m_form.appDir->setReadOnly(true);
    m_form.browseButton->setEnabled(false);
    if (m_context.engine)
        m_context.engine->setProgressBars(m_form.progress, nullptr);
    setFocus(Qt::OtherFocusReason);
    wizard->repaint();

    int code = 0;
    if (!m_context.engine)
        code = 2; // nothing can be done, and nothing may claim success
    else if (w->installMode == InstallMode::Uninstall)
        code = uninstall();
    else
        code = install();
    finish(heading, code);
}

int ActionPage::uninstall()
{
    InstallState *w = &m_context.state;
    InstallEngine &engine = *m_context.engine;
    const QString data = w->dataFolder;

    // Without a data folder there is nothing of ours to delete; an empty path would name
    // the folder setup happens to run in.
    if (!data.isEmpty())
        engine.removePath(data, false);
    m_form.progress->setValue(20);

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
    if (!w->programFolder.isEmpty())
        engine.removePath(w->programFolder, false);
    m_form.progress->setValue(40);

    removeShortcuts();
    m_form.progress->setValue(60);
    m_form.progress->setValue(80);

    engine.deleteUninstallEntry(QLatin1String(Product::productName));
    w->selfRemovalPending = true;
    return 0;
}

int ActionPage::install()
{
    InstallState *w = &m_context.state;
    InstallEngine &engine = *m_context.engine;
    const bool first = w->installMode == InstallMode::InitialInstall;

    if (first) {
        // Without the common data folder kelvo could not keep its settings anywhere.
        if (w->dataFolder.isEmpty())
            return 1;
        if (!engine.makeFolder(w->dataFolder) || !engine.grantFolderAccess(w->dataFolder, true))
            return 1;
    }
    m_form.progress->setValue(3);

    engine.setSourceDir(w->sourceFolder);
    engine.setTargetDir(w->programFolder);
    engine.setDirList({ QString() });

    // What a failure must put back: the entry as found, and the old folder only when this run
    // really moved it aside (a backup left from an earlier run is not ours to restore).
    QStringList oldEntry;
    bool movedAside = false;
    if (!first) {
        oldEntry = engine.readUninstallEntry(QLatin1String(Product::productName));
        const QString target = withoutSlash(w->programFolder);
        const QString backup = target + QLatin1String(".backup");
        const bool hadTarget = QFileInfo(target).isDir();
        const bool hadBackup = QFileInfo::exists(backup) || QFileInfo(backup).isSymLink();
        engine.backupTarget(3, 5);
        movedAside
            = hadTarget && !hadBackup && !QFileInfo::exists(target) && QFileInfo(backup).isDir();
    }
    // Nothing is copied into a folder reached through a link or another user's folder.
    const bool folderMade = engine.makeFolder(w->programFolder);
    m_form.progress->setValue(5);

    const QStringList files = productFiles();
    int code = 0;
    if (!folderMade) {
        code = 3;
    } else if (engine.checkFiles(files) != files.size()) {
        code = 2;
    } else if (engine.copyFiles(5, 90) != files.size()) {
        code = 3;
    } else if (!createShortcuts()) {
        code = 4;
    } else {
        m_form.progress->setValue(92);
        QString setupName = m_context.runningProgram;
        setupName = setupName.mid(setupName.lastIndexOf(QLatin1Char('/')) + 1);
        const QString name = QLatin1String(Product::productName);
        const QStringList entry { name, name, QLatin1String(Product::productVersion),
            UninstallEntry::uninstallCommand(
                QDir::toNativeSeparators(w->programFolder + setupName)),
            QLatin1String(Product::companyName), Product::companyUrl(), Product::companyUrl() };
        if (!engine.writeUninstallEntry(entry))
            code = 5;
    }
    if (code != 0) {
        if (first)
            undoInstall(code, files);
        else if (movedAside)
            restoreBackup(code, oldEntry);
        return code;
    }
    m_form.progress->setValue(94);

    if (!first)
        engine.removeBackup(98, 100);
    return 0;
}

void ActionPage::restoreBackup(int code, const QStringList &oldEntry)
{
    InstallState *w = &m_context.state;
    InstallEngine &engine = *m_context.engine;
    const QString target = withoutSlash(w->programFolder);
    engine.removePath(w->programFolder, true);
    if (QFileInfo::exists(target)
        || !engine.renameFolder(target + QLatin1String(".backup"), target))
        return;
    // The links are remade only where the failed step had already taken them away.
    if (code == 4)
        createShortcuts();
    if (code == 5 && oldEntry.size() == UninstallEntry::valueNames().size())
        engine.writeUninstallEntry(QStringList { QLatin1String(Product::productName) } + oldEntry);
}

void ActionPage::undoInstall(int code, const QStringList &files)
{
    InstallState *w = &m_context.state;
    InstallEngine &engine = *m_context.engine;
    for (const QString &name : files)
        engine.removePath(w->programFolder + name, true);
    if (code >= 4)
        removeShortcuts();
    if (code == 5)
        engine.deleteUninstallEntry(QLatin1String(Product::productName));
}

void ActionPage::finish(const QString &heading, int code)
{
    InstallState *w = &m_context.state;
    QWizard *wizard = this->wizard();
    if (code == 0) {
        m_form.progress->setValue(100);
        QString text = heading + tr("Process completed successfully.") + QLatin1Char('\n');
        if (w->installMode != InstallMode::Uninstall && m_context.engine
            && !m_context.engine->hasPdfViewer())
            text += QLatin1String("\n\n")
                + tr("It appears that you do not have a PDF viewer application installed\n"
                     "which is a prerequisite to display the user's manual.");
        m_form.title2->setText(text);
        w->processState = ProcessState::Completed;
        wizard->button(QWizard::FinishButton)->setEnabled(true);
        return;
    }

    QPalette palette = m_form.title2->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, m_form.title2->foregroundRole(), Qt::red);
    m_form.title2->setText(heading + tr("Process failed, error code (%1)").arg(code)
        + QLatin1Char('\n') + tr("Please call support to resolve this issue.") + QLatin1Char('\n'));
    m_form.title2->setPalette(palette);
    w->processState = ProcessState::Aborted;
    wizard->button(QWizard::CancelButton)->setVisible(true);
    wizard->button(QWizard::CancelButton)->setEnabled(true);
    wizard->button(QWizard::FinishButton)->setEnabled(false);
    wizard->button(QWizard::FinishButton)->setVisible(false);
}
