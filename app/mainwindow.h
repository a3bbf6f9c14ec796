#pragma once

#include "appentry.h"
#include "iconprovider.h"
#include "mainwindowcontext.h"
#include "windialog.h"

#include <QSessionManager>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>

class QAction;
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
    // Add stays possible while the settings file can hold another entry.
    void updateAddButton();

    std::unique_ptr<MainWindowForm> ui;
    QAction *showAction = nullptr;
    QAction *minimizeAction = nullptr;

    std::uint8_t currentLevel = 255;
    std::uint8_t manualLevel = 0;
    bool scanEnabled = false;
    int scanTimerId = 0;
    bool exitConfirmed = false;
    bool sessionActive = false;

    MainWindowContext m_context;
    AppList &apps;

private:
    // The row's entry of apps; null when the list has none by that name.
    AppEntry *findEntry(const QString &name);
    void fillRow(int row, const AppEntry &entry);
    // The level and mode a row shows, read back from its pictures.
    int levelOfRow(int row) const;
    bool alwaysOfRow(int row) const;
    void selectRowOf(const QString &name);
    QList<QAbstractButton *> buttons() const;
};
