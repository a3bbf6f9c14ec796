#pragma once

#include "installstate.h"
#include "setuplook.h"

#include <QIcon>
#include <QMessageBox>
#include <QOperatingSystemVersion>
#include <QWizard>

#include <memory>

class InstallEngine;
struct Platform;

// The installer's window: the start-up refusals, the process state and the buttons.
class MyWizard : public QWizard
{
    Q_OBJECT

public:
    enum PageId { LicensePageId = 0, ActionPageId = 1 };

    // platform's members may be null where the system has no such part: no lock means no other
    // installer is looked for, no rights mean none, no uninstall registry means no installed
    // copy is found. Both outlive the wizard.
    MyWizard(Platform &platform, InstallState &state);
    ~MyWizard() override;

    // The button picture of the icon set classicIcons selects, or the shell program's icon.
    QIcon icon(SetupIconId id) const;

    // A modal message titled like the wizard; the button the user chose.
    int showMessage(QMessageBox::Icon icon, const QString &text,
        const QString &informativeText = QString(), const QString &text1 = QString(),
        const QString &text2 = QString(), const QString &text3 = QString());

    // The running program file, '/' separators.
    QString runningProgram() const { return m_runningProgram; }
    // How the wizard looks: display scale and icon set.
    const SetupLook &look() const { return m_look; }
    // Null when a start-up refusal ended the installer.
    InstallEngine *engine() const { return m_engine.get(); }

    // W/2 × H/2 of the desktop when W/2 is at least 800, else 800 × 600.
    static QSize minimumSizeFor(const QSize &desktop);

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
    QString refusal(bool otherInstaller, const QOperatingSystemVersion &windowsVersion) const;
    // For a refusal for want of rights where the system can ask for them: how to start the
    // installer that way. Empty otherwise.
    QString rightsHint(const QString &refused) const;

    Platform &m_platform;
    InstallState &m_state;
    QString m_runningProgram;
    SetupLook m_look;
    std::unique_ptr<InstallEngine> m_engine;
};
