#pragma once

#include "consolesession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QString>

#include <optional>

// logind's answer: the Active property of the session that holds a process. The session is
// looked up until logind names it, then only its property is read.
class LogindConsoleSession : public ConsoleSession
{
public:
    // Each D-Bus call waits at most timeoutMs: the caller is the GUI thread. The system bus is
    // connected on first use, within the same limit.
    explicit LogindConsoleSession(
        qint64 pid = QCoreApplication::applicationPid(), int timeoutMs = 1000);
    explicit LogindConsoleSession(const QDBusConnection &bus,
        qint64 pid = QCoreApplication::applicationPid(), int timeoutMs = 1000);
    State state() override;

private:
    std::optional<QDBusConnection> m_bus; // none until the system bus answered
    quint32 m_pid;
    int m_timeoutMs;
    QString m_sessionPath; // empty until logind named the session
};
