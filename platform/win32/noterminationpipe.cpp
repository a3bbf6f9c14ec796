#include "terminationpipe.h"

// Windows ends a session through the session manager's commitDataRequest; it sends no
// termination requests to catch.
std::unique_ptr<TerminationPipe> catchTerminationRequests() { return nullptr; }
