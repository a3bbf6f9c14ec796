#pragma once

#include "fakeplatform.h"
#include "fakeuninstallregistry.h"
#include "installstate.h"
#include "mywizard.h"
#include "newmsgbox.h"
#include "platform.h"
#include "showmessage.h"
#include "shscriptlauncher.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A wizard's platform on fakes below a temporary root: program files in opt/, common data in
// var/lib/, the running installer in a download folder, the list of installed programs in
// memory; the self-removal's script is run by the real /bin/sh. The wizard takes platform and
// state.
struct PageTestKit
{
    QTemporaryDir dir;
    QString root; // with a final '/'
    Platform platform;
    InstallState state;
    FakeFolders &folders = plantFake<FakeFolders>(platform.folders);
    FakeInstallerLock &lock = plantFake<FakeInstallerLock>(platform.installerLock);
    FakeAdminRights &rights = plantFake<FakeAdminRights>(platform.rights);
    FakeApplicationPresence &application = plantFake<FakeApplicationPresence>(platform.application);
    NoBlockTransfer &transfer = plantFake<NoBlockTransfer>(platform.transfer);
    FakeUninstallRegistry &registry = plantFake<FakeUninstallRegistry>(platform.uninstall);
    FakeRunningProgram &program = plantFake<FakeRunningProgram>(platform.program);
    ShScriptLauncher &scripts = plantFake<ShScriptLauncher>(platform.scripts);

    PageTestKit()
    {
        root = dir.path() + QLatin1Char('/');
        folders.paths.insert(Csidl::ProgramFilesX86, root + QLatin1String("opt/"));
        folders.paths.insert(Csidl::ProgramFiles, root + QLatin1String("opt/"));
        folders.paths.insert(Csidl::CommonAppData, root + QLatin1String("var/lib/"));
        program.path = root + QLatin1String("download/setup");
    }

    // Registers an installed copy: its version and uninstall command.
    void install(const QString &version, const QString &command)
    {
        registry.install(QStringLiteral("Kelvaro"),
            { QStringLiteral("Kelvaro"), version, command, QStringLiteral("Ostrafen Engineering"),
                QString(), QString() });
    }

    // A folder below the root with the given entries ("name/" a subfolder, ".x" hidden).
    QString makeFolder(const QString &relative, const QStringList &entries = {})
    {
        const QString folder = root + relative;
        QDir().mkpath(folder);
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(folder + entry);
            } else {
                QFile file(folder + entry);
                file.open(QIODevice::WriteOnly);
            }
        }
        return folder;
    }
};

// Records every message box and answers it with its first button.
struct MessageLog
{
    struct Message
    {
        QMessageBox::Icon icon;
        QString text;
        QString informativeText;
        QStringList buttons;
    };
    QList<Message> messages;

    MessageAnswer answer()
    {
        return [this](NewMsgBox *box) {
            Message m { box->icon(), box->text(), box->informativeText(), {} };
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *b : buttons)
                m.buttons.append(b->text());
            messages.append(m);
            return int(box->standardButton(buttons.value(0)));
        };
    }
};
