#pragma once

#include "appentry.h"
#include "iconprovider.h"
#include "mainwindowcontext.h"
#include "planlevel.h"
#include "updatecheck.h"
#include "windialog.h"

#include <QSessionManager>
#include <QSystemTrayIcon>

#include <memory>

class EngineController;
class TrayIcon;
struct MainWindowForm;

// The one permanent window: the list of applications with their levels and modes, and the
// buttons to add, edit and delete them, open the setup, the power options and the manual, and
// exit. It wires the engine and the tray icon to the user's choices; its code is spread over
// mainwindow*.cpp by concern.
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
    // A single click on the tray icon shows the window, or sends it away.
    void trayActivation(QSystemTrayIcon::ActivationReason reason);
    void trayMessageClicked();
    // The tray's level entries: force the level, or end forcing it.
    void clickedRed();
    void clickedOrange();
    void clickedBlue();
    // Brings the window to the front, out of the notification area or the minimized state.
    void showMainDlg();
    void about();
    void shutdown(QSessionManager &manager);
    // A file the update check's transfers stored, taken for what was asked for at its name.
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

    EngineController &engine() { return *m_engine; }
    // Shows a tray balloon; the one place the engine's failures reach the user.
    virtual void showTrayMessage(const QString &title, const QString &text,
        QSystemTrayIcon::MessageIcon icon, int milliseconds);
    // The engine's reports reach the tray and the table; the tray's requests reach the engine
    // and the window.
    void connectEngineAndTray();
    // Add stays possible while the settings file can hold another entry.
    void updateAddButton();

    std::unique_ptr<MainWindowForm> ui;
    bool exitConfirmed = false;

    MainWindowContext m_context;
    AppList &apps;
    std::unique_ptr<EngineController> m_engine;
    TrayIcon *m_tray = nullptr;
    // Loads its transfers at the first check; lives as long as the window.
    std::unique_ptr<UpdateCheck> updates;

private:
    // What the update check tells and asks, in this window's message boxes.
    UpdateCheck::Answers updateAnswers();
    // The row's entry of apps; null when the list has none by that name.
    AppEntry *findEntry(const QString &name);
    void fillRow(int row, const AppEntry &entry);
    // The level and mode a row shows, read back from its pictures.
    int levelOfRow(int row) const;
    bool alwaysOfRow(int row) const;
    void selectRowOf(const QString &name);
    QList<QAbstractButton *> buttons() const;
};
