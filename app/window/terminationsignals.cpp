/*
 * Turns termination requests read from a pipe into the received signal: the notifier watches the
 * read end, and each wake-up empties the pipe from the event loop.
 */
#include "terminationsignals.h"

#include "terminationpipe.h"

#include <QSocketNotifier>

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
    , m_pipe(catchTerminationRequests())
{
    // Without a pipe no notifier is made, so isActive stays false and drain never runs.
    if (!m_pipe)
        return;
    m_notifier = new QSocketNotifier(m_pipe->readEnd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
}

TerminationSignals::~TerminationSignals()
{
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
}

void TerminationSignals::drain()
{
    for (const int signalNumber : m_pipe->take())
        Q_EMIT received(signalNumber);
}
