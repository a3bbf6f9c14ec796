#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

// A real unprivileged second user for attacks from another account: made once with
// useradd -r, commands run as that user through setpriv. Usable only where the runner is
// root; skipReason() says why not.
class SecondUser
{
public:
    static constexpr const char *name = "kelvaro-other";

    // Empty when the user can be used, else the reason to skip.
    static QString skipReason()
    {
        if (::geteuid() != 0)
            return QStringLiteral("needs root to act as a second user");
        if (setpriv().isEmpty())
            return QStringLiteral("setpriv (util-linux) is missing");
        if (uid() < 0)
            return QStringLiteral("useradd could not make the second user");
        return QString();
    }

    // The user's id, made on first use; -1 when it cannot be made. Another user name gives a
    // further user where a test needs two.
    static int uid(const char *user = name)
    {
        if (const passwd *pw = ::getpwnam(user))
            return int(pw->pw_uid);
        QProcess::execute(QStringLiteral("useradd"),
            { QStringLiteral("-r"), QStringLiteral("-M"), QStringLiteral("-s"),
                QStringLiteral("/usr/sbin/nologin"), QLatin1String(user) });
        const passwd *pw = ::getpwnam(user);
        return pw ? int(pw->pw_uid) : -1;
    }

    static int gid(const char *user = name)
    {
        const passwd *pw = ::getpwnam(user);
        return pw ? int(pw->pw_gid) : -1;
    }

    // Runs a /bin/sh command line as the user; its exit code, or -1/-2 as QProcess::execute.
    static int run(const QString &command)
    {
        return QProcess::execute(setpriv(),
            { QStringLiteral("--reuid=%1").arg(uid()), QStringLiteral("--regid=%1").arg(gid()),
                QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                command });
    }

    // The setpriv program; empty when it is missing.
    static QString setpriv() { return QStandardPaths::findExecutable(QStringLiteral("setpriv")); }
};
