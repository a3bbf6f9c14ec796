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
    // The steps of a re-installation or upgrade, in order: the staging folder beside the
    // program folder is made, the new files are in it, it has traded places with the program
    // folder, the links and the uninstall entry are written.
    enum class Step { StagingMade, Staged, Swapped, Announced };
    // run's result when a step hook stopped it.
    static constexpr int Stopped = -1;
    using ProgressHandler = std::function<void(int percent)>;
    using StatusHandler = std::function<void(const Status &status)>;
    // Asked after each step; false stops the job right there, as a killed installer stops:
    // nothing is taken back, reported or set in the state. A seam for tests.
    using StepHook = std::function<bool(Step step)>;

    // engine null: nothing can be done, and the job fails with code 2. runningProgram is the
    // installer the uninstall entry names, '/' separators. engine and state outlive the job.
    InstallJob(InstallEngine *engine, InstallState &state, const QString &runningProgram);

    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    void setStatusHandler(StatusHandler handler) { m_status = std::move(handler); }
    void setStepHook(StepHook hook) { m_stepHook = std::move(hook); }

    // Reports Processing, does the job, then sets the state's process state to Completed or
    // Aborted (and, after an uninstallation, selfRemovalPending) and reports how it ended.
    // 0, the code the user is shown, or Stopped.
    int run();

private:
    // The job's parts: 0 on success, else the code the user is shown (or Stopped).
    int uninstall();
    int install();
    // A re-installation or upgrade: the new files are staged beside the program folder and
    // swapped in, so that at every instant the folder holds one whole version, old or new.
    int upgrade();
    // Puts the staged folder in the target's place; old receives where the replaced version
    // went, empty when there was none. False when nothing moved.
    bool swapIn(const QString &staged, const QString &target, QString *old);
    // Puts the replaced version back in the target's place and deletes the failed one.
    bool putBack(const QString &old, const QString &target);
    // Checks the product's files in the source folder and copies them into folder (progress 5
    // to 90): 0, 2 (a file missing) or 3 (folder not made, or a copy failed).
    int copyProduct(const QString &folder, bool folderMade);
    // Writes the links and the uninstall entry: 0, 4 or 5.
    int announce();
    bool goOn(Step step) const;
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
    StepHook m_stepHook;
    int m_lastProgress = -1;
};
