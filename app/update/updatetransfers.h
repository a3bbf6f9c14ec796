#pragma once

#include "padfile.h"

#include <QString>

#include <functional>
#include <memory>

class QSslConfiguration;

// Upper bounds of what one download may bring; the description's and the signature's are
// small, the installer's is a build setting.
struct DownloadLimits
{
    qint64 descriptionBytes = 1 << 20;
    qint64 signatureBytes = 16 << 10;
    qint64 installerBytes = 256 << 20;
    // Qt's transfer timeout: a transfer that brings nothing for this long ends.
    int timeoutMs = 30000;
    // The whole time a transfer may take, however steadily it trickles: a description's or a
    // signature's, and an installer's, which grows with its announced size up to the most.
    int smallFileDeadlineMs = 30000;
    qint64 installerBytesPerSecond = 32 << 10;
    int installerDeadlineMaxMs = 30 * 60 * 1000;

    // The deadline of a transfer from its start; announced < 0: no length announced yet.
    int deadlineMs(bool installer, qint64 announced) const;
};

// The update check's transfers as the main window uses them. Outside Windows they live in a
// library of their own beside the program (libkelvo_update.so), loaded at the first check: the
// network and XML libraries it needs are nothing a program at rest should carry.
class UpdateTransfers
{
public:
    struct Settings
    {
        DownloadLimits limits;
        // The trust every request starts from; empty: the system's.
        std::function<QSslConfiguration()> ssl;
        std::function<bool(const QString &fileName)> isInstaller;
        QString signatureSuffix;
        // Each file stored completely, by its full path, with the URL execute was given for it;
        // called from the event loop.
        std::function<void(const QString &fileName, const QString &url)> completed;
    };

    virtual ~UpdateTransfers() = default;

    // Starts a GET of the URL and returns at once. Anything but an https URL is ignored.
    virtual void execute(const QString &url) = 0;
    // The transfers still running, a signature's included.
    virtual int pending() const = 0;
    // Removes a reported file together with its folder and the signature beside it.
    virtual void release(const QString &fileName) = 0;
    // Leaves a reported file's folder in place for good.
    virtual void keep(const QString &fileName) = 0;
    // What a downloaded update description announces.
    virtual PadInfo readDescription(const QString &fileName) const = 0;
    // Whether a description's version is newer than own, by the description's numbering.
    virtual bool isNewerVersion(const QString &announced, const QString &own) const = 0;

    // The transfers; null, with the reason in *error, when their library cannot be loaded.
    static std::unique_ptr<UpdateTransfers> create(const Settings &settings, QString *error);

    // Each download folder is this prefix plus six letters or digits, in the temporary folder.
    static QString folderPrefix() { return QStringLiteral("kelvaro-update-"); }
    // How long a download folder is left alone before a later start takes it for forgotten.
    static constexpr qint64 leftFolderAgeSecs = 3600;
};

// The library's entry point: the transfers, or null.
extern "C" UpdateTransfers *kelvoCreateUpdateTransfers(const UpdateTransfers::Settings *settings);
