#pragma once

#include "singleinstance.h"

#include <QString>

#include <memory>

// A local socket (plain AF_UNIX, so the tray program loads no network library) in a folder only
// this user can write to, or else a socket of that name in the abstract namespace. The instance
// answers the request "KELVARO-RESTORE\n" with "KELVARO-OK\n"; anything else, or a peer of
// another user, is dropped.
// Starts take a lock: an flock on "<name>.lock" beside the socket, or the abstract name
// "<name>.lock" bound. A false handOver() keeps it until become() or destruction, so that two
// starts at once cannot both miss each other: one becomes the instance, the other then hands
// over. Any user can bind an abstract name: one taken by another user is never taken for ours
// (the kernel's word on the peer decides), and this start then runs alone.
class LocalSocketInstance : public SingleInstance
{
public:
    struct AbstractName
    {
    };

    // Uses defaultFolder() and socketName() from this process's environment; the abstract
    // namespace when there is no such folder (another user made it first, say).
    LocalSocketInstance();
    // No instance handling (both calls answer false) unless folder is a real folder of ours
    // that group and others cannot write to; an empty folder counts as none.
    LocalSocketInstance(const QString &folder, const QString &name);
    // The abstract namespace, below a prefix of the program's.
    LocalSocketInstance(AbstractName, const QString &name);
    ~LocalSocketInstance() override;

    bool handOver() override;
    bool become(std::function<void()> onRestoreRequest) override;

    // $XDG_RUNTIME_DIR when it is a folder of ours that no one else can write to; else
    // <temp>/kelvaro-<uid>, created 0700. Empty when that folder is not ours with mode 0700.
    static QString defaultFolder();
    // "Kelvaro-<uid>-<session>", the session being the logind session id, else the X display
    // name, else "-"; characters other than letters, digits, '.', '_' and '-' become '_'.
    static QString socketName();
    static QString socketNameFor(unsigned uid, const QString &sessionId, const QString &display);
    // The server name, for a socket in the abstract namespace, of name.
    static QString abstractServerName(const QString &name);

private:
    class StartLock;
    class Listener;

    bool folderIsSafe() const;
    bool takeLock();

    bool m_abstract = false;
    QString m_folder;
    QString m_path;
    std::unique_ptr<StartLock> m_lock;
    std::unique_ptr<Listener> m_server;
};
