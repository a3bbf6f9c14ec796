#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;
class TerminationPipe;

// The system's requests to end the program (a logout, kill, Ctrl+C) as a Qt signal from the
// event loop. While one instance lives, these requests no longer end the process by themselves;
// the previous handling comes back when it goes. One instance at a time. Where the system
// sends no such requests it never reports one.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether the requests are caught; false where the system could not catch them.
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    std::unique_ptr<TerminationPipe> m_pipe;
    QSocketNotifier *m_notifier = nullptr;
};
