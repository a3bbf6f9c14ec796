#pragma once

#include "installstate.h"

#include <QString>
#include <QStringList>

#include <functional>

class InstallEngine;

// The installer's job for the mode and folders in the state: a first installation, a
// re-installation or upgrade, or the uninstallation. A failed installation takes back what it
// made, and a failed upgrade or re-installation puts the old copy back. It knows no widget:
// progress (0 to 100, each change once, never falling) and status go to handlers.
class InstallJob
{
public:
    struct Status
    {
        enum Phase { Processing, Completed, Failed };
        Phase phase = Processing;
        int code = 0; // Failed: the error code the user is shown
        bool noPdfViewer = false; // Completed installation: the manual cannot be shown
    };
    using ProgressHandler = std::function<void(int percent)>;
    using StatusHandler = std::function<void(const Status &status)>;

    // engine null: nothing can be done, and the job fails with code 2. runningProgram is the
    // installer the uninstall entry names, '/' separators. engine and state outlive the job.
    InstallJob(InstallEngine *engine, InstallState &state, const QString &runningProgram);

    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    void setStatusHandler(StatusHandler handler) { m_status = std::move(handler); }

    // Reports Processing, does the job, then sets the state's process state to Completed or
    // Aborted (and, after an uninstallation, selfRemovalPending) and reports how it ended.
    // 0, or the code the user is shown.
    int run();

private:
    // The job's parts: 0 on success, else the code the user is shown.
    int uninstall();
    int install();
    // Puts a failed upgrade or re-installation back the way it was before the job.
    void restoreBackup(int code, const QStringList &oldEntry);
    // Takes back what a failed first installation made, so that a retry finds the folder empty.
    void undoInstall(int code, const QStringList &files);
    // Removes the old links, then makes the product's four; true when all four exist.
    bool createShortcuts();
    // Removes the product's links; whatever resists stays.
    void removeShortcuts();
    void progress(int percent);
    void report(const Status &status) const;

    InstallEngine *m_engine;
    InstallState &m_state;
    QString m_runningProgram;
    ProgressHandler m_progress;
    StatusHandler m_status;
    int m_lastProgress = -1;
};
