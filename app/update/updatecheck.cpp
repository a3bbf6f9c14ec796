/*
 * Runs an update check as a chain of transfers: the description's arrival may ask for the
 * installer, and the installer's arrival may start it. m_asked links the steps: ask lists a URL
 * with its purpose, and completed takes the entry out and picks the next step by it. An arrived
 * file ends in release, or in keep once its installer has started. The transfers object is made on
 * first use and serves later checks too.
 */
#include "updatecheck.h"

#include "platform.h"

#include <QFileInfo>
#include <QUrl>

UpdateCheck::UpdateCheck(const Source &source, Platform &platform, Answers answers)
    : m_source(source)
    , m_platform(platform)
    , m_answers(std::move(answers))
{
}

UpdateCheck::~UpdateCheck() = default;

QString UpdateCheck::ownVersion() { return QStringLiteral(KELVARO_VERSION); }

void UpdateCheck::start()
{
    if (transfers())
        ask(m_source.descriptionUrl, Asked::Description);
}

int UpdateCheck::pending() const { return m_transfers ? m_transfers->pending() : 0; }

UpdateTransfers *UpdateCheck::transfers()
{
    if (m_transfers)
        return m_transfers.get();
    UpdateTransfers::Settings settings;
    settings.limits = m_source.limits;
    settings.ssl = m_source.ssl;
    // The lambda holds the bare pointer, so the platform's trust must live as long as the
    // transfers. Without a trust, isInstaller stays empty.
    if (InstallerTrust *trust = m_platform.trust.get()) {
        settings.isInstaller
            = [trust](const QString &name) { return trust->isInstallerName(name); };
        settings.signatureSuffix = trust->signatureSuffix();
    }
    settings.completed
        = [this](const QString &fileName, const QString &url) { completed(fileName, url); };
    QString error;
    m_transfers = UpdateTransfers::create(settings, &error);
    // m_transfers stays null after a failure, so the next start tries to create it again.
    if (!m_transfers && m_answers.unavailable)
        m_answers.unavailable(error);
    return m_transfers.get();
}

void UpdateCheck::ask(const QString &url, Asked what)
{
    // Failed transfers tell nothing: with none running, whatever is still listed never comes.
    if (m_transfers->pending() == 0)
        m_asked.clear();
    // A URL that execute ignores stays listed until an ask finds no transfer running.
    m_asked.append({ url, what });
    m_transfers->execute(url);
}

void UpdateCheck::completed(const QString &fileName, const QString &url)
{
    for (int i = 0; i < m_asked.size(); ++i) {
        if (m_asked[i].first != url)
            continue;
        // Taken out before the handler runs, because descriptionArrived can change the list
        // through ask. If one URL is listed twice, each arrival uses up the oldest entry only.
        const Asked what = m_asked.takeAt(i).second;
        if (what == Asked::Description)
            descriptionArrived(fileName);
        else
            installerArrived(fileName);
        return;
    }
    m_transfers->release(fileName);
}

void UpdateCheck::fileArrived(const QString &fileName)
{
    if (!m_transfers)
        return;
    const QString name = QFileInfo(fileName).fileName();
    for (const auto &[url, what] : std::as_const(m_asked)) {
        if (QUrl(url).fileName() == name) {
            completed(fileName, url);
            // completed changes the list this loop walks, so the loop must end here.
            return;
        }
    }
    m_transfers->release(fileName);
}

void UpdateCheck::descriptionArrived(const QString &fileName)
{
    const PadInfo pad = m_transfers->readDescription(fileName);
    // pad holds its own strings by now, so the file can go before any of the returns below.
    m_transfers->release(fileName);
    // Only an installer fetched over https is offered: a plain http one counts as none.
    if (pad.version.isEmpty() || pad.url.isEmpty()
        || QUrl(pad.url, QUrl::TolerantMode).scheme() != QLatin1String("https"))
        return;
    // An equal or lower version, or one that counts as 0, is answered as up to date.
    if (!m_transfers->isNewerVersion(pad.version, ownVersion())) {
        if (m_answers.upToDate)
            m_answers.upToDate(ownVersion());
    } else if (m_answers.installNewer && m_answers.installNewer(pad.version)) {
        ask(pad.url, Asked::Installer);
    }
}

void UpdateCheck::installerArrived(const QString &fileName)
{
    // The program ends only when its successor runs; else everything stays as it was.
    InstallerTrust *trust = m_platform.trust.get();
    // The order matters: each test stops the chain, so startInstaller is reached only after verify
    // has accepted the file.
    if (!trust || !trust->isInstallerName(QFileInfo(fileName).fileName())
        || !trust->verify(fileName) || !m_platform.shell->startInstaller(fileName)) {
        m_transfers->release(fileName);
        return;
    }
    // Elevation may still be asking for the password when the program is gone; a later start
    // clears the folder.
    m_transfers->keep(fileName);
    // Comes last because the program ends on this answer, and the folder must be marked as kept by
    // then.
    if (m_answers.installerStarted)
        m_answers.installerStarted();
}
