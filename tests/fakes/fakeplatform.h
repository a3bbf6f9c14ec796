#pragma once

#include "adminrights.h"
#include "applicationpresence.h"
#include "blocktransfer.h"
#include "consolesession.h"
#include "folderaccess.h"
#include "foregroundwindow.h"
#include "installerlock.h"
#include "pdfassociation.h"
#include "powerswitch.h"
#include "processlist.h"
#include "resourcestrings.h"
#include "runningprogram.h"
#include "schemeregistry.h"
#include "shelllinks.h"
#include "specialfolders.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

// In-memory stand-ins for the operating system, for unit tests of our own logic.

class FakeFolders : public SpecialFolders
{
public:
    QHash<int, QString> paths;
    QString folderPath(int csidl) const override { return paths.value(csidl); }
};

class FakeSchemeRegistry : public SchemeRegistry
{
public:
    struct Root
    {
        bool openable = true;
        QList<SchemeKey> keys;
    };
    QMap<SchemeRoot, Root> roots;
    // Every lookup answers CannotTell, as when the power service is not reachable.
    bool cannotTell = false;

    // Adds a key with a readable FriendlyName.
    void add(SchemeRoot root, const QString &keyName, const QString &friendlyName);

    bool listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const override;
    SchemeLookup readFriendlyName(
        SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const override;
};

class FakeResourceStrings : public ResourceStrings
{
public:
    QHash<QString, QString> environment; // %NAME% → value
    QHash<QString, QHash<unsigned, QString>> modules; // module file → id → text
    bool expansionFails = false;

    bool expandEnvironment(const QString &text, QString *expanded) const override;
    bool loadString(const QString &moduleFile, unsigned id, QString *text) const override;
};

// Holds nothing unless holdable names schemes, as on Windows.
class FakePowerSwitch : public PowerSwitch
{
public:
    QList<QUuid> activated;
    long result = 0;
    QList<QUuid> holdable;
    HoldResult holdFailure = HoldResult::Held; // what a hold of a holdable scheme answers
    QStringList holds; // "scheme|reason" of each hold taken
    QUuid held; // the hold in force; null when none
    bool others = false;
    std::function<void()> holdEnded;

    long setActiveScheme(const QUuid &scheme) override
    {
        held = QUuid();
        activated.append(scheme);
        return result;
    }
    HoldResult holdScheme(const QUuid &scheme, const QString &reason) override
    {
        if (!holdable.contains(scheme))
            return HoldResult::NotHoldable;
        if (holdFailure != HoldResult::Held)
            return holdFailure;
        holds.append(scheme.toString() + QLatin1Char('|') + reason);
        held = scheme;
        return HoldResult::Held;
    }
    void releaseHold() override { held = QUuid(); }
    bool othersHold() const override { return others; }
    void setHoldEndedHandler(std::function<void()> handler) override
    {
        holdEnded = std::move(handler);
    }
    // Someone else writes a scheme: the daemon ends the hold and tells the holder.
    void endHoldByHand()
    {
        held = QUuid();
        if (holdEnded)
            holdEnded();
    }
};

class FakeProcessList : public ProcessList
{
public:
    QList<ProcessInfo> processes;
    bool fails = false;
    bool snapshot(QList<ProcessInfo> *out) const override
    {
        *out = fails ? QList<ProcessInfo>() : processes;
        return !fails;
    }
};

class FakeRunningProgram : public RunningProgram
{
public:
    QString path;
    QString filePath() const override { return path; }
};

class FakeInstallerLock : public InstallerLock
{
public:
    bool heldElsewhere = false;
    bool acquire(const QString &) override { return !heldElsewhere; }
};

class FakeAdminRights : public AdminRights
{
public:
    bool admin = true;
    bool isAdministrator() const override { return admin; }
};

// Records what it was asked.
class FakeApplicationPresence : public ApplicationPresence
{
public:
    bool running = false;
    mutable QString askedTitle;
    mutable QString askedProgram;
    bool isRunning(const QString &title, const QString &program) const override
    {
        askedTitle = title;
        askedProgram = program;
        return running;
    }
};

// The system never helps: every byte goes through the caller's buffer.
class NoBlockTransfer : public BlockTransfer
{
public:
    qint64 transfer(int, int, qint64) override { return -1; }
};

class FakeForegroundWindow : public ForegroundWindow
{
public:
    qint64 pid = 0;
    int asked = 0;
    qint64 ownerPid() override
    {
        ++asked;
        return pid;
    }
};

class FakeConsoleSession : public ConsoleSession
{
public:
    State answer = State::Active;
    int asked = 0;
    State state() override
    {
        ++asked;
        return answer;
    }
};

// Records the links it is asked for; writes each link file with the target's path in it.
class FakeShellLinks : public ShellLinks
{
public:
    struct Saved
    {
        ShellLink link;
        QString file;
    };
    QList<Saved> saved;
    bool fails = false;
    QString fileSuffix() const override { return QStringLiteral(".lnk"); }
    bool save(const ShellLink &link, const QString &linkFile) override;
};

class FakeFolderAccess : public FolderAccess
{
public:
    QStringList granted; // "<folder> contents" or "<folder> itself"
    bool fails = false;
    bool grantAll(const QString &folder, bool contentsOnly) override
    {
        granted << folder + (contentsOnly ? QLatin1String(" contents") : QLatin1String(" itself"));
        return !fails;
    }
};

class FakePdfAssociation : public PdfAssociation
{
public:
    QByteArray clsid; // null: no such value
    QList<QByteArray> progIds;
    bool desktopEntry = false;
    bool contentTypeClsid(QByteArray *value) const override
    {
        if (clsid.isNull())
            return false;
        *value = clsid;
        return true;
    }
    QList<QByteArray> openWithProgIds() const override { return progIds; }
    bool desktopEntryForPdf() const override { return desktopEntry; }
};

// Puts a new fake into one of the platform's slots and returns it, so the test goes on setting
// its answers while the platform owns it.
template <typename Fake, typename Interface> Fake &plantFake(std::unique_ptr<Interface> &slot)
{
    auto fake = std::make_unique<Fake>();
    Fake &planted = *fake;
    slot = std::move(fake);
    return planted;
}
