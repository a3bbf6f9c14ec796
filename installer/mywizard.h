#pragma once

#include "productinfo.h"
#include "setupicons.h"

#include <QIcon>
#include <QMessageBox>
#include <QOperatingSystemVersion>
#include <QWizard>

#include <memory>

class AdminLaunch;
class AdminRights;
class ApplicationPresence;
class BlockTransfer;
class FilePlacement;
class FolderTree;
class FolderAccess;
class InstallEngine;
class InstallerLock;
class PdfAssociation;
class ShellLinks;
class SpecialFolders;
class UninstallRegistry;

// What the wizard learns from the system it runs on. A null lock means no other installer is
// looked for; null rights mean none.
struct WizardSystem
{
    InstallerLock *lock = nullptr;
    const AdminRights *rights = nullptr;
    const ApplicationPresence *application = nullptr;
    const SpecialFolders *folders = nullptr;
    BlockTransfer *transfer = nullptr;
    UninstallRegistry *uninstall = nullptr; // null: no installed copy is found
    // The running program file, '/' separators; tests stand in for an installed copy with it.
    QString runningProgram;
    const FilePlacement *placement = nullptr;
    const FolderTree *tree = nullptr;
    ShellLinks *links = nullptr;
    FolderAccess *access = nullptr;
    const PdfAssociation *pdf = nullptr;
    AdminLaunch *adminLaunch = nullptr; // null: programs ask for their rights themselves
    QOperatingSystemVersion windowsVersion = QOperatingSystemVersion::Windows10;
    QIcon explorerIcon;
};

// The installer's window: the start-up refusals, the process state and the buttons.
class MyWizard : public QWizard
{
    Q_OBJECT

public:
    enum PageId { LicensePageId = 0, ActionPageId = 1 };

    explicit MyWizard(const WizardSystem &system);
    ~MyWizard() override;

    // The button picture of the icon set classicIcons selects, or the shell program's icon.
    QIcon icon(SetupIconId id) const;

    // A modal message titled like the wizard; the button the user chose.
    int showMessage(QMessageBox::Icon icon, const QString &text,
        const QString &informativeText = QString(), const QString &text1 = QString(),
        const QString &text2 = QString(), const QString &text3 = QString());

    // The running program file, '/' separators.
    QString runningProgram() const { return m_system.runningProgram; }
    // The system's special folders; may be null.
    const SpecialFolders *folders() const { return m_system.folders; }

    // W/2 × H/2 of the desktop when W/2 is at least 800, else 800 × 600.
    static QSize minimumSizeFor(const QSize &desktop);

    int installedVersion = 0;
    int setupVersion = 0;
    QString sourceFolder;
    QString programFolder;
    QString dataFolder;
    ProcessState processState = ProcessState::Idle;
    InstallMode installMode = InstallMode::InitialInstall;
    std::unique_ptr<InstallEngine> engine;
    QIcon explorerIcon;
    int displayScale = 100;
    bool classicIcons = false;

Q_SIGNALS:
    void runInstaller();

public Q_SLOTS:
    void accept() override;
    void reject() override;
    void onCurrentIdChanged(int id);
    void startProcessing();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpButtons();
    // The first start-up refusal that applies; empty when the installer may run.
    QString refusal(bool otherInstaller, const WizardSystem &system) const;
    // For a refusal for want of rights where the system can ask for them: how to start the
    // installer that way. Empty otherwise.
    QString rightsHint(const QString &refused, const WizardSystem &system) const;

    const WizardSystem m_system;
};
