#pragma once

#include "fakeplatform.h"
#include "fakeuninstallregistry.h"
#include "mywizard.h"
#include "newmsgbox.h"
#include "showmessage.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A wizard on fakes below a temporary root: program files in opt/, common data in var/lib/,
// the running installer in a download folder, the list of installed programs in memory.
struct PageTestKit
{
    QTemporaryDir dir;
    QString root; // with a final '/'
    FakeFolders folders;
    FakeInstallerLock lock;
    FakeAdminRights rights;
    FakeApplicationPresence application;
    NoBlockTransfer transfer;
    FakeUninstallRegistry registry;
    QString program;

    PageTestKit()
    {
        root = dir.path() + QLatin1Char('/');
        folders.paths.insert(Csidl::ProgramFilesX86, root + QLatin1String("opt/"));
        folders.paths.insert(Csidl::ProgramFiles, root + QLatin1String("opt/"));
        folders.paths.insert(Csidl::CommonAppData, root + QLatin1String("var/lib/"));
        program = root + QLatin1String("download/setup");
    }

    // Registers an installed copy: its version and uninstall command.
    void install(const QString &version, const QString &command)
    {
        registry.install(QStringLiteral("Kelvaro"),
            { QStringLiteral("Kelvaro"), version, command, QStringLiteral("Ostrafen Engineering"),
                QString(), QString() });
    }

    WizardSystem system()
    {
        WizardSystem s;
        s.lock = &lock;
        s.rights = &rights;
        s.application = &application;
        s.folders = &folders;
        s.transfer = &transfer;
        s.uninstall = &registry;
        s.runningProgram = program;
        return s;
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
