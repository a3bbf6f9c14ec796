#pragma once

#include "foregroundwindow.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QSocketNotifier;

// Sway's (and i3's) answer: the focused window's pid from the compositor's IPC socket. The tree
// is asked once on connecting; after that the compositor's window and workspace events keep
// the answer, read as they come, so a check asks nothing. Only a socket whose other end runs as
// this user counts. Connects on first use and again after the compositor went away.
class I3IpcForegroundWindow : public ForegroundWindow
{
public:
    explicit I3IpcForegroundWindow(const QString &socketPath);
    ~I3IpcForegroundWindow() override;
    qint64 ownerPid() override;

    // The pid of the focused node below a tree or workspace node (sway's JSON); 0 when the
    // focus is on no window or the node names no process.
    static qint64 focusedPid(const QByteArray &json);

private:
    bool connectIpc();
    void disconnectIpc();
    // Takes in the events waiting on the socket; false when the connection broke.
    bool readEvents();
    void takeEvent(uint32_t type, const QByteArray &payload);

    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_buffer;
    qint64 m_pid = 0;
};
