#pragma once

#include "updatetransfers.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

struct Platform;

// The update check the About box starts: fetches the update description, offers a newer version,
// fetches its installer with the signature, checks that and starts it. Each file is taken for
// what was asked for at its URL, whatever it is named. The transfers are loaded at the first
// check. A transfer that fails reports nothing, and so the check tells the user nothing then.
class UpdateCheck
{
public:
    // Where it asks and what it accepts.
    struct Source
    {
        // The description's https URL.
        QString descriptionUrl;
        DownloadLimits limits;
        // The TLS trust, made at the first check (any TLS object loads the TLS libraries, which
        // a window at rest never needs); empty: the system's.
        std::function<QSslConfiguration()> ssl;
    };
    // What the user is told and asked; called from the event loop.
    struct Answers
    {
        std::function<void(const QString &ownVersion)> upToDate;
        // Whether to download and install the announced version.
        std::function<bool(const QString &announced)> installNewer;
        // The installer runs: the program should end.
        std::function<void()> installerStarted;
        // The transfers' library cannot be loaded.
        std::function<void(const QString &error)> unavailable;
    };

    // The installer is checked by the platform's trust, and none is started where it has none.
    UpdateCheck(const Source &source, Platform &platform, Answers answers);
    ~UpdateCheck();

    void start();
    // A stored file reported without its URL: taken for the request still open whose URL
    // ends in the file's name; released when there is none.
    void fileArrived(const QString &fileName);
    // The transfers still running.
    int pending() const;

    static QString ownVersion();

private:
    enum class Asked { Description, Installer };

    UpdateTransfers *transfers();
    void ask(const QString &url, Asked what);
    void completed(const QString &fileName, const QString &url);
    void descriptionArrived(const QString &fileName);
    void installerArrived(const QString &fileName);

    Source m_source;
    Platform &m_platform;
    Answers m_answers;
    // The URLs asked for and not yet answered, oldest first.
    QList<std::pair<QString, Asked>> m_asked;
    std::unique_ptr<UpdateTransfers> m_transfers;
};
