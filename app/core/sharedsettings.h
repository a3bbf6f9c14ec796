#pragma once

#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace sharedsettings_detail {
// Made before the settings object and removed after it, so its file outlives every write.
struct PrivateFolder
{
    QTemporaryDir folder;
};
} // namespace sharedsettings_detail

// The settings file kelvo.ini, which every local user can write, seen through a copy in a folder
// only this user can write: QSettings reads, writes and locks that copy alone. The shared file is
// only ever read whole (never through a link, from a pipe or device, nor above MaxFileBytes) and
// replaced whole by a fresh file renamed over it, so another user can neither redirect nor stall
// a write; the last writer wins, as there is no lock across users.
class SharedSettings : private sharedsettings_detail::PrivateFolder, public QSettings
{
public:
    // Far above 255 applications with long names; anything larger is nobody's settings file.
    static constexpr qint64 MaxFileBytes = 1 << 20;

    // Takes on the shared file at path; null when its settings cannot be written: its folder is
    // missing or takes no new file while path is no regular file this user may write, path is a
    // folder, a regular file this user may not read and write or larger than MaxFileBytes, or no
    // private copy can be made. A link, pipe or device under the name is not read and the first
    // write replaces it.
    static std::unique_ptr<SharedSettings> open(const QString &path);
    ~SharedSettings() override;

    // What sync does, on the shared file: takes in what other users wrote there, merges the
    // pending changes over it and replaces the shared file when that changed it. A shared file
    // that became read-only, a folder or too large is left as it is; the changes then stay in
    // this run's copy only, which is said on standard error.
    void syncShared();

    QString sharedFileName() const { return m_sharedPath; }

protected:
    bool event(QEvent *event) override;

private:
    SharedSettings(PrivateFolder &&folder, const QString &copyPath, const QString &sharedPath,
        const QByteArray &bytes);
    bool writeCopy(const QByteArray &bytes);
    QByteArray readCopy() const;

    QString m_sharedPath;
    QByteArray m_shared; // what the shared file held when last read or written
    qint64 m_generation = 0;
};
