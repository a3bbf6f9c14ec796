#pragma once

#include "consolesession.h"

#include <QDBusConnection>
#include <QString>

#include <memory>
#include <optional>

class QDBusServiceWatcher;

// logind's answer: the Active property of this program's session. The session is found as
// logind recommends, since a program a desktop autostarts as a systemd user unit runs outside
// any session: XDG_SESSION_ID, else GetSession("auto"), else the user's Display session. Once
// found, only its property is read, until that session is gone. While logind is not on the bus
// at all, nothing is asked until its name appears.
class LogindConsoleSession : public ConsoleSession
{
public:
    // Each D-Bus call waits at most timeoutMs: the caller is the GUI thread. The system bus is
    // connected on first use, within the same limit. The session id and user are this process's.
    explicit LogindConsoleSession(int timeoutMs = 1000);
    // sessionId as XDG_SESSION_ID gives it (empty: none), uid the user whose Display session
    // counts.
    LogindConsoleSession(
        const QDBusConnection &bus, const QString &sessionId, quint32 uid, int timeoutMs = 1000);
    ~LogindConsoleSession() override;
    State state() override;

private:
    enum class Answer { Active, Inactive, NoSession, NoReply };
    Answer readActive(const QString &sessionPath) const;
    // The first session found whose Active property answers; NoReply when logind fell silent.
    Answer findSession();
    QString sessionPath(const QString &method, const QVariantList &arguments, bool *silent);
    QString displaySession(bool *silent);
    // Notes an answer of the bus that no program owns logind's name and none can be started.
    void noteAbsence(const QDBusMessage &reply);
    void watchForLogind();

    std::optional<QDBusConnection> m_bus; // none until the system bus answered
    QString m_sessionId;
    quint32 m_uid;
    int m_timeoutMs;
    QString m_sessionPath; // empty until a session answered
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    bool m_absent = false; // the bus said logind is not there; cleared when its name appears
};
