/*
 * Runs Qt's system bus connect on a detached thread while the caller waits on a condition
 * variable. The result lands in g_outcome, guarded by g_mutex, and later calls read it there.
 */
#include "systembus.h"

#include <QDBusConnection>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

enum class Outcome { NotTried, Connected, Failed, Abandoned };

std::mutex g_mutex;
Outcome g_outcome = Outcome::NotTried;

} // namespace

namespace SystemBus {

bool connectWithin(int timeoutMs)
{
    // Held during the wait too, so a second caller, and abandoned(), block until the first attempt
    // is decided.
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (g_outcome != Outcome::NotTried)
        return g_outcome == Outcome::Connected;

    struct Attempt
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool connected = false;
    };
    // Shared ownership: after an overrun this function returns while the thread may still write
    // here.
    const auto attempt = std::make_shared<Attempt>();
    std::thread([attempt] {
        const bool connected = QDBusConnection::systemBus().isConnected();
        const std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->done = true;
        attempt->connected = connected;
        attempt->ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(attempt->mutex);
    // Testing done also covers a thread that finished before the wait began.
    if (!attempt->ended.wait_for(
            lock, std::chrono::milliseconds(timeoutMs), [&attempt] { return attempt->done; })) {
        g_outcome = Outcome::Abandoned;
        return false;
    }
    g_outcome = attempt->connected ? Outcome::Connected : Outcome::Failed;
    return attempt->connected;
}

bool abandoned()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    return g_outcome == Outcome::Abandoned;
}

} // namespace SystemBus
