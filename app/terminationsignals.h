#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C) as a Qt signal from the event loop: the
// handler only writes the signal number to a pipe. While one instance lives, these signals no
// longer end the process by themselves; the previous handlers come back when it goes. One
// instance at a time. Where the system has no such signals it never reports one.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether the handlers are in place; false when the pipe could not be made.
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};
