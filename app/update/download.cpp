#include "download.h"

#include "padfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

struct Download::Job
{
    // The private folder (mode 0700) of this download; the signature shares its installer's.
    QString folder;
    QFile file;
    qint64 cap = 0;
    qint64 received = 0;
    bool failed = false;
    // For a signature: the installer already stored beside it.
    QString installer;
    // What execute was given, reported with the file; a signature's is its installer's.
    QString requested;
    QElapsedTimer started;
    // Owned by the reply, which outlives the job.
    QTimer *deadline = nullptr;
};

namespace {

// What a transfer may hold between the network and the file.
constexpr qint64 readBufferBytes = 1 << 20;

} // namespace

int DownloadLimits::deadlineMs(bool installer, qint64 announced) const
{
    if (!installer)
        return smallFileDeadlineMs;
    if (announced < 0 || installerBytesPerSecond <= 0)
        return installerDeadlineMaxMs;
    const qint64 scaled = smallFileDeadlineMs + announced / installerBytesPerSecond * 1000;
    return int(std::clamp<qint64>(scaled, smallFileDeadlineMs, installerDeadlineMaxMs));
}

Download::Download(QObject *parent)
    : QObject(parent)
{
    connect(&manager, &QNetworkAccessManager::finished, this, &Download::downloadFinished);
}

Download::~Download()
{
    // An abort reports the end at once; nothing of it may reach a half-destroyed object.
    manager.disconnect(this);
    const auto jobs = std::move(m_jobs);
    m_jobs.clear();
    for (const auto &[reply, job] : jobs) {
        reply->disconnect(this);
        reply->abort();
        discard(*job);
    }
    for (const QString &folder : std::as_const(m_folders))
        QDir(folder).removeRecursively();
}

void Download::execute(const QString &url)
{
    const QUrl target(url, QUrl::TolerantMode);
    if (!target.isValid() || target.scheme() != QLatin1String("https") || target.host().isEmpty())
        return;
    QTemporaryDir folder(
        QDir::tempPath() + QLatin1Char('/') + folderPrefix() + QLatin1String("XXXXXX"));
    if (!folder.isValid())
        return;
    folder.setAutoRemove(false);
    auto job = std::make_unique<Job>();
    job->folder = folder.path();
    job->requested = url;
    m_folders.insert(job->folder);
    start(target, std::move(job));
}

void Download::start(const QUrl &url, std::unique_ptr<Job> job)
{
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_settings.limits.timeoutMs);
    // The file as stored: Qt unpacks a compressed answer ahead of the reader, so the whole
    // installer would sit in memory and the caps would count packed bytes; the announced
    // length is then also the file's.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!m_settings.ssl.isNull())
        request.setSslConfiguration(m_settings.ssl);
    QNetworkReply *reply = manager.get(request);
    // Qt's transfer thread otherwise reads ahead without bound while the file is written.
    reply->setReadBufferSize(readBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { receive(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { receive(reply); });
    // Qt's timeout sees only silence: a server that sends a byte now and then would hold the
    // transfer open for good.
    job->started.start();
    job->deadline = new QTimer(reply);
    job->deadline->setSingleShot(true);
    connect(job->deadline, &QTimer::timeout, this, [this, reply] { fail(reply); });
    Job &started = *job;
    m_jobs.emplace(reply, std::move(job));
    // Until the headers tell, the name asked for says which deadline holds.
    armDeadline(started,
        started.installer.isEmpty() && downloadFileName(url) != QLatin1String("kelvo.xml"), -1);
}

void Download::armDeadline(Job &job, bool installer, qint64 announced)
{
    const qint64 left = m_settings.limits.deadlineMs(installer, announced) - job.started.elapsed();
    job.deadline->start(int(qMax<qint64>(left, 0)));
}

void Download::fail(QNetworkReply *reply)
{
    const auto found = m_jobs.find(reply);
    if (found == m_jobs.end() || found->second->failed)
        return;
    found->second->failed = true;
    reply->abort();
}

bool Download::withinCap(QNetworkReply *reply, Job &job)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (job.cap == 0) {
        // The name, and with it the cap and the deadline, comes from where the redirects ended.
        const QString name = downloadFileName(reply->url());
        const bool installer = job.installer.isEmpty() && name != QLatin1String("kelvo.xml");
        if (!job.installer.isEmpty())
            job.cap = m_settings.limits.signatureBytes;
        else if (!installer)
            job.cap = m_settings.limits.descriptionBytes;
        else
            job.cap = m_settings.limits.installerBytes;
        armDeadline(job, installer, announced.isValid() ? announced.toLongLong() : -1);
    }
    return !(announced.isValid() && announced.toLongLong() > job.cap)
        && job.received + reply->bytesAvailable() <= job.cap;
}

bool Download::storeAvailable(QNetworkReply *reply, Job &job)
{
    if (!job.file.isOpen()) {
        const QString name = job.installer.isEmpty()
            ? downloadFileName(reply->url())
            : QFileInfo(job.installer).fileName() + m_settings.signatureSuffix;
        job.file.setFileName(job.folder + QLatin1Char('/') + name);
        // A new file only: never an existing path or a link placed there.
        if (!job.file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    char buffer[64 * 1024];
    // A finished reply reports its end as an error of read: ask only for what is there.
    while (reply->bytesAvailable() > 0) {
        const qint64 n = reply->read(buffer, qMin<qint64>(sizeof buffer, reply->bytesAvailable()));
        if (n <= 0 || job.file.write(buffer, n) != n)
            return false;
        job.received += n;
    }
    return true;
}

void Download::receive(QNetworkReply *reply)
{
    const auto found = m_jobs.find(reply);
    if (found != m_jobs.end())
        receive(reply, *found->second);
}

void Download::receive(QNetworkReply *reply, Job &job)
{
    if (job.failed)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bodies of redirects and errors are not the file.
    if (status != 200)
        return;
    if (!withinCap(reply, job) || !storeAvailable(reply, job)) {
        job.failed = true;
        reply->abort();
    }
}

void Download::downloadFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    auto found = m_jobs.find(reply);
    if (found == m_jobs.end())
        return;
    std::unique_ptr<Job> job = std::move(found->second);
    m_jobs.erase(found);

    receive(reply, *job);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    bool ok = !job->failed && reply->error() == QNetworkReply::NoError && status == 200;
    // A connection that closes early may still look like a clean end.
    if (ok && announced.isValid() && announced.toLongLong() != job->received)
        ok = false;
    if (ok && !job->file.isOpen() && !storeAvailable(reply, *job))
        ok = false;
    if (ok && !job->file.flush())
        ok = false;
    job->file.close();
    if (!ok) {
        discard(*job);
        return;
    }

    const QString stored = job->file.fileName();
    if (!job->installer.isEmpty()) {
        Q_EMIT downloadCompleted(job->installer, job->requested);
        return;
    }
    const QString name = QFileInfo(stored).fileName();
    if (!m_settings.signatureSuffix.isEmpty() && m_settings.isInstaller
        && m_settings.isInstaller(name)) {
        auto signature = std::make_unique<Job>();
        signature->folder = job->folder;
        signature->installer = stored;
        signature->requested = job->requested;
        QUrl url = reply->request().url();
        url.setPath(url.path() + m_settings.signatureSuffix);
        start(url, std::move(signature));
        return;
    }
    Q_EMIT downloadCompleted(stored, job->requested);
}

void Download::discard(Job &job)
{
    job.file.close();
    if (m_folders.remove(job.folder))
        QDir(job.folder).removeRecursively();
}

void Download::release(const QString &fileName)
{
    const QString folder = QFileInfo(fileName).path();
    if (m_folders.remove(folder))
        QDir(folder).removeRecursively();
}

void Download::keep(const QString &fileName) { m_folders.remove(QFileInfo(fileName).path()); }
