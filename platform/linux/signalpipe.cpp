#include "signalpipe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler reaches the pipe only through a global; one pipe at a time for that reason.
int g_pipe[2] = { -1, -1 };
constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

extern "C" void onTerminationSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

std::unique_ptr<TerminationPipe> catchTerminationRequests() { return SignalPipe::open(); }

std::unique_ptr<SignalPipe> SignalPipe::open()
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    std::unique_ptr<SignalPipe> pipe(new SignalPipe);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &pipe->m_previous[i]);
    return pipe;
}

SignalPipe::~SignalPipe()
{
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

qintptr SignalPipe::readEnd() const { return g_pipe[0]; }

std::vector<int> SignalPipe::take()
{
    std::vector<int> numbers;
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(g_pipe[0], bytes, sizeof bytes)) > 0)
        numbers.insert(numbers.end(), bytes, bytes + count);
    return numbers;
}
