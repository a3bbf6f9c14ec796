#pragma once

#include "appentry.h"
#include "iconprovider.h"
#include "mainwindowcontext.h"
#include "planlevel.h"
#include "windialog.h"

#include <QSessionManager>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;
struct MainWindowForm;

// The one permanent window: the list of applications with their levels and modes, and the
// buttons to add, edit and delete them, open the setup, the power options and the manual, and
// exit. It owns the program's run-time state; its code is spread over mainwindow*.cpp by concern.
class MainWindow : public WinDialog
{
    Q_OBJECT

public:
    explicit MainWindow(const MainWindowContext &context);
    ~MainWindow() override;

    // Message boxes of this window show button pictures exactly when buttons and menus do.
    bool showButtonIcons() const override;
    QIcon buttonIcon(QMessageBox::StandardButton button) const override;

    // Stops the checks and activates the scheme of the control file's level, or Green's; only
    // the first call does anything. For a session end and the program's end.
    void restoreSchemeOnExit();

public Q_SLOTS:
    void trayActivation(QSystemTrayIcon::ActivationReason reason);
    void trayMessageClicked();
    void clickedRed();
    void clickedOrange();
    void clickedBlue();
    // Brings the window to the front, out of the notification area or the minimized state.
    void showMainDlg();
    void about();
    void shutdown(QSessionManager &manager);
    void downloadCompleted(const QString &fileName);
    void on_exitButton_clicked();
    void on_editButton_clicked();
    void on_addButton_clicked();
    void on_deleteButton_clicked();
    void on_setupButton_clicked();
    void on_powerOptions_clicked();
    void on_helpButton_clicked();

protected:
    // Escape and every other rejection go through the close rule instead of closing the dialog.
    void reject() override;

    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

    void loadSettings();
    void saveSettings();
    bool validateProfiles();

    void prepareAppTable();
    void fillAppTable();
    // Level 1 to 3 shows its picture; any other value shows Green and is stored as 0.
    void setLevelCell(int row, int level);
    void setModeCell(int row, bool always);
    void applyButtonIcons(bool relayout);

    // Starts the check timer when checks are allowed, no level is forced and none runs.
    void startChecks();
    void stopChecks();

    // Applies a level (0 to 3, or 255 when the session is not at the console) unless it is the
    // current one: the tray picture, the scheme, and the balloon when the scheme fails. Blue to
    // Red are held where the system can, with winner (the application that won) in the reason.
    void setLevel(PlanLevel level, const QString &winner = QString());
    // Applies the level's scheme whether or not it is the current level already.
    void applyLevel(PlanLevel level, const QString &winner);
    // Someone else ended the level's hold: the choice stands until the level next changes.
    void holdEnded();
    // Forces level 1 to 3 from the tray menu; forcing the forced level again ends it.
    void setManualLevel(PlanLevel level);
    // Shows a tray balloon; the one place the engine reports a failure.
    virtual void showTrayMessage(const QString &title, const QString &text,
        QSystemTrayIcon::MessageIcon icon, int milliseconds);

    void buildTray();
    void updateTrayMenu();
    void setTrayIcon(PlanLevel level);
    // Add stays possible while the settings file can hold another entry.
    void updateAddButton();

    std::unique_ptr<MainWindowForm> ui;
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayMenu = nullptr;
    QAction *blueAction = nullptr;
    QAction *orangeAction = nullptr;
    QAction *redAction = nullptr;
    QAction *showAction = nullptr;
    QAction *minimizeAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *exitAction = nullptr;

    PlanLevel currentLevel = Level::NoLevel;
    PlanLevel manualLevel = 0;
    bool scanEnabled = false;
    int scanTimerId = 0;
    bool exitConfirmed = false;
    bool sessionActive = false;
    bool schemeRestored = false;
    bool holdsPaused = false;

    MainWindowContext m_context;
    AppList &apps;
    // The update check's transfers from the first check on; lives as long as the window.
    std::unique_ptr<UpdateTransfers> download;

private:
    // The update check's transfers, made at the first check: its network, XML and TLS objects
    // load libraries a window at rest never needs. Null, once the user has been told, when they
    // cannot be loaded.
    UpdateTransfers *updateDownload();
    // The row's entry of apps; null when the list has none by that name.
    AppEntry *findEntry(const QString &name);
    void fillRow(int row, const AppEntry &entry);
    // The level and mode a row shows, read back from its pictures.
    int levelOfRow(int row) const;
    bool alwaysOfRow(int row) const;
    void selectRowOf(const QString &name);
    QList<QAbstractButton *> buttons() const;
};
