/*
 * Answers whether a login session is active by asking logind over the system bus with blocking
 * calls. state() connects if needed, reads the Active property of the remembered session, and
 * turns to findSession() when there is none or it no longer answers as a session. findSession()
 * takes candidate object paths from sessionPath() and displaySession() and tries them with
 * readActive(), remembering the first that gives a yes or no. Replies also drive m_absent:
 * noteAbsence() sets it, the watcher clears it, and while it is set state() returns Unknown
 * without a call.
 */
#include "logindconsolesession.h"

#include "systembus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A call that outlasts its timeout also ends in this error, so silence can be told from a refusal.
bool noReply(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply");
}

} // namespace

// Defined here because the header only forward-declares QDBusServiceWatcher, and the unique_ptr
// needs the full type to delete it.
LogindConsoleSession::~LogindConsoleSession() = default;

LogindConsoleSession::LogindConsoleSession(int timeoutMs)
    : m_sessionId(qEnvironmentVariable("XDG_SESSION_ID"))
    , m_uid(quint32(::getuid()))
    , m_timeoutMs(timeoutMs)
{
}

LogindConsoleSession::LogindConsoleSession(
    const QDBusConnection &bus, const QString &sessionId, quint32 uid, int timeoutMs)
    : m_bus(bus)
    , m_sessionId(sessionId)
    , m_uid(uid)
    , m_timeoutMs(timeoutMs)
{
}

ConsoleSession::State LogindConsoleSession::state()
{
    // A failed connect leaves m_bus empty, so the next check tries again.
    if (!m_bus) {
        if (!SystemBus::connectWithin(m_timeoutMs))
            return State::Unknown;
        m_bus = QDBusConnection::systemBus();
    }
    if (!m_bus->isConnected())
        return State::Unknown;
    // Without logind every way below would ask in vain at each check.
    if (m_absent)
        return State::Unknown;
    Answer answer = Answer::NoSession;
    // NoReply keeps the remembered path, so findSession() is skipped and a silent logind costs
    // this check one timeout, not several.
    if (!m_sessionPath.isEmpty()) {
        answer = readActive(m_sessionPath);
        // A session that ended (a new login) is looked up again.
        if (answer == Answer::NoSession)
            m_sessionPath.clear();
    }
    if (m_sessionPath.isEmpty())
        answer = findSession();
    switch (answer) {
    case Answer::Active:
        return State::Active;
    case Answer::Inactive:
        return State::Inactive;
    default:
        return State::Unknown;
    }
}

LogindConsoleSession::Answer LogindConsoleSession::findSession()
{
    // logind's order; a way that names no session, or a session that does not answer, passes to
    // the next. A logind that stops answering ends the search at once.
    watchForLogind();
    // The three ways can take seven calls: GetSession and Active, the same for auto, then GetUser,
    // Display and Active. At 1000 ms each that would hold the caller for seven seconds, hence the
    // stop at the first silence. An empty m_sessionId leaves way 0 without a path, and the loop
    // moves on.
    for (int way = 0; way < 3 && !m_absent; ++way) {
        bool silent = false;
        QString path;
        if (way == 0 && !m_sessionId.isEmpty())
            path = sessionPath(QStringLiteral("GetSession"), { m_sessionId }, &silent);
        else if (way == 1)
            path = sessionPath(QStringLiteral("GetSession"), { QStringLiteral("auto") }, &silent);
        else if (way == 2)
            path = displaySession(&silent);
        if (silent)
            return Answer::NoReply;
        if (path.isEmpty())
            continue;
        const Answer answer = readActive(path);
        if (answer == Answer::NoSession)
            continue;
        // Inactive is remembered as well as Active, since either shows that the session answers.
        if (answer != Answer::NoReply)
            m_sessionPath = path;
        return answer;
    }
    return Answer::NoSession;
}

void LogindConsoleSession::watchForLogind()
{
    if (m_watcher)
        return;
    // Watched before the first question, so that a logind starting after the bus's answer that
    // there is none is still seen.
    m_watcher = std::make_unique<QDBusServiceWatcher>(
        kService, *m_bus, QDBusServiceWatcher::WatchForRegistration);
    // The watcher is both sender and context and belongs to this object, so the lambda cannot
    // outlive the flag it clears.
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, m_watcher.get(),
        [this] { m_absent = false; });
}

void LogindConsoleSession::noteAbsence(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage
        && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
        m_absent = true;
}

QString LogindConsoleSession::sessionPath(
    const QString &method, const QVariantList &arguments, bool *silent)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_bus->call(call, QDBus::Block, m_timeoutMs);
    noteAbsence(reply);
    // Set but not cleared here: the caller starts it at false, and displaySession() passes one
    // flag through two calls.
    if (noReply(reply))
        *silent = true;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return QString();
    return reply.arguments().constFirst().value<QDBusObjectPath>().path();
}

QString LogindConsoleSession::displaySession(bool *silent)
{
    // GetUser takes an unsigned 32-bit number, which the quint32 in m_uid yields as a D-Bus
    // argument.
    const QString user = sessionPath(QStringLiteral("GetUser"), { m_uid }, silent);
    if (user.isEmpty())
        return QString();
    QDBusMessage get
        = QDBusMessage::createMethodCall(kService, user, kProperties, QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.User") << QStringLiteral("Display");
    const QDBusMessage reply = m_bus->call(get, QDBus::Block, m_timeoutMs);
    if (noReply(reply))
        *silent = true;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return QString();
    // (so): the session id and its object; "/" when the user has no graphical session.
    const QVariant display = reply.arguments().constFirst().value<QDBusVariant>().variant();
    // Qt hands over a D-Bus structure undecoded, as a QDBusArgument; a variant holding anything
    // else cannot be the pair.
    if (!display.canConvert<QDBusArgument>())
        return QString();
    const QDBusArgument structure = display.value<QDBusArgument>();
    if (structure.currentSignature() != QLatin1String("(so)"))
        return QString();
    QString id;
    QDBusObjectPath path;
    structure.beginStructure();
    structure >> id >> path;
    structure.endStructure();
    return path.path() == QLatin1String("/") ? QString() : path.path();
}

LogindConsoleSession::Answer LogindConsoleSession::readActive(const QString &sessionPath) const
{
    QDBusMessage get
        = QDBusMessage::createMethodCall(kService, sessionPath, kProperties, QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("Active");
    const QDBusMessage reply = m_bus->call(get, QDBus::Block, m_timeoutMs);
    if (noReply(reply))
        return Answer::NoReply;
    // An error, such as for an object that is gone, counts as no session, which makes state() drop
    // its path and search again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return Answer::NoSession;
    const QVariant active = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (active.typeId() != QMetaType::Bool)
        return Answer::NoSession;
    return active.toBool() ? Answer::Active : Answer::Inactive;
}
