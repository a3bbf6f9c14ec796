#pragma once

#include "updatetransfers.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QSslConfiguration>

#include <functional>
#include <map>
#include <memory>

class QNetworkReply;

// Fetches files over https, each into a fresh private folder, and reports each stored file.
// An installer (as isInstaller tells by name) is reported only once its detached signature
// (the installer's URL + signatureSuffix, when that is set) lies beside it. Whatever fails
// leaves no file and reports nothing.
class Download : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        DownloadLimits limits;
        // The trust every request starts from; a null configuration means Qt's default.
        QSslConfiguration ssl;
        std::function<bool(const QString &fileName)> isInstaller;
        QString signatureSuffix;
    };

    explicit Download(QObject *parent = nullptr);
    ~Download() override;

    void setSettings(const Settings &settings) { m_settings = settings; }
    // The transfers still running, a signature's included.
    int pending() const { return int(m_jobs.size()); }

    // Removes a reported file together with its folder and the signature beside it. Does
    // nothing for a path this object did not report.
    void release(const QString &fileName);
    // Leaves a reported file's folder in place for good: a started installer may read its file
    // only after this object is gone (the user still answering the password prompt).
    void keep(const QString &fileName);

    // Each download folder is this prefix plus six letters or digits, in the temporary folder.
    static QString folderPrefix() { return UpdateTransfers::folderPrefix(); }
    // How long a download folder is left alone before a later start takes it for forgotten.
    static constexpr qint64 leftFolderAgeSecs = UpdateTransfers::leftFolderAgeSecs;

Q_SIGNALS:
    // A file has been stored completely; its full path, and the URL execute was given for it.
    void downloadCompleted(const QString &filename, const QString &requested);

public Q_SLOTS:
    // Starts a GET of the URL and returns at once. Anything but an https URL is ignored.
    void execute(const QString &url);
    void downloadFinished(QNetworkReply *reply);

private:
    struct Job;

    void start(const QUrl &url, std::unique_ptr<Job> job);
    // Aborts the transfer as failed.
    void fail(QNetworkReply *reply);
    // Sets the end of the overall deadline from what is known of the file.
    void armDeadline(Job &job, bool installer, qint64 announced);
    void receive(QNetworkReply *reply);
    // Stores what has arrived; on a breach of the cap or a write error, marks the job failed
    // and aborts the transfer.
    void receive(QNetworkReply *reply, Job &job);
    // Ends the transfer when it announces or brings more than its cap.
    bool withinCap(QNetworkReply *reply, Job &job);
    bool storeAvailable(QNetworkReply *reply, Job &job);
    void discard(Job &job);

    QNetworkAccessManager manager;
    Settings m_settings;
    std::map<QNetworkReply *, std::unique_ptr<Job>> m_jobs;
    // The folders this object made and has not removed yet.
    QSet<QString> m_folders;
};
