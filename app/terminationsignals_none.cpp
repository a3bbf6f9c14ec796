// Windows ends a session through the session manager's commitDataRequest; there are no
// termination signals to hear.

#include "terminationsignals.h"

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::drain() { }
