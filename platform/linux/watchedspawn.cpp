/*
 * Starts the child with posix_spawn and watches it through a pidfd, which turns readable when the
 * child ends. A socket notifier then reaps it and reports the code, so the calling thread needs a
 * running Qt event loop.
 */
#include "watchedspawn.h"

#include <QFile>
#include <QSocketNotifier>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace {

int pidfdOpen(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }

bool pidfdsWork()
{
    // Probed once on this process itself, before anything is started, so a false result leaves no
    // child behind.
    static const bool works = [] {
        const int fd = pidfdOpen(::getpid());
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }();
    return works;
}

} // namespace

bool spawnWatched(
    const QString &program, const QStringList &arguments, std::function<void(int)> finished)
{
    if (!pidfdsWork())
        return false;
    // Owns the bytes argv points into, so it must stay unchanged until the spawn.
    std::vector<QByteArray> encoded { QFile::encodeName(program) };
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &item : encoded)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    const int fd = pidfdOpen(pid);
    // Out of descriptors: the program runs unwatched (waiting could freeze the caller for as
    // long as it runs).
    if (fd < 0)
        return true;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
        [notifier, fd, pid, finished = std::move(finished)] {
            int status = 0;
            // Zero means the child still runs; keep watching.
            if (::waitpid(pid, &status, WNOHANG) == 0)
                return;
            // Switched off before its descriptor closes, and deleted later because this lambda
            // belongs to its connection.
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(fd);
            // Exit code 3 is reported as 3, death by SIGKILL (9) as 137.
            if (finished)
                finished(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        });
    return true;
}
