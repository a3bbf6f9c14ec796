// The update library's side: the transfers the main window asks for, made of Download and the
// description reader.

#include "updatetransfers.h"
#include "download.h"
#include "padfile.h"

#include <QSslConfiguration>

namespace {

// Adapts Download, which reports by signal, to an interface that reports through a callback.
class DownloadTransfers : public UpdateTransfers
{
public:
    explicit DownloadTransfers(const Settings &settings)
    {
        Download::Settings downloads;
        downloads.limits = settings.limits;
        // The function is run once per object, here; if it is empty, downloads.ssl stays null.
        if (settings.ssl)
            downloads.ssl = settings.ssl();
        downloads.isInstaller = settings.isInstaller;
        downloads.signatureSuffix = settings.signatureSuffix;
        m_download.setSettings(downloads);
        // The lambda copies the callback because settings is only borrowed for the constructor.
        // With m_download as context too, the connection ends with it.
        QObject::connect(&m_download, &Download::downloadCompleted, &m_download,
            [completed = settings.completed](const QString &fileName, const QString &url) {
                if (completed)
                    completed(fileName, url);
            });
    }

    void execute(const QString &url) override { m_download.execute(url); }
    int pending() const override { return m_download.pending(); }
    void release(const QString &fileName) override { m_download.release(fileName); }
    void keep(const QString &fileName) override { m_download.keep(fileName); }
    PadInfo readDescription(const QString &fileName) const override
    {
        return readPadFile(fileName);
    }
    bool isNewerVersion(const QString &announced, const QString &own) const override
    {
        // The leading :: picks the free function; the bare name would find this method and recurse
        // without end.
        return ::isNewerVersion(announced, own);
    }

private:
    Download m_download;
};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up as text. The caller owns the returned
// object.
extern "C" UpdateTransfers *kelvoCreateUpdateTransfers(const UpdateTransfers::Settings *settings)
{
    return new DownloadTransfers(*settings);
}
