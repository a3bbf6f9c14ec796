#pragma once

#include "icontheme.h"
#include "planlevel.h"
#include "windialog.h"

#include <QList>

#include <memory>

class IconProvider;
class QComboBox;
struct KelvoState;
struct Platform;
struct SysSetupForm;

// The Setup dialog: which power scheme belongs to each plan level, how often the running
// applications are checked, and the icon choice. OK writes the choices into the state and the
// icon provider; the caller saves the settings. The icon choice is previewed while the user
// picks it and put back whenever the dialog is not accepted.
class SysSetup : public WinDialog
{
    Q_OBJECT

public:
    // Lists the machine's schemes once, through the platform.
    SysSetup(QWidget *parent, KelvoState &state, IconProvider &icons, const Platform &platform);
    ~SysSetup() override;

    // Warnings of this dialog show button pictures exactly when its buttons do.
    bool showButtonIcons() const override;
    QIcon buttonIcon(QMessageBox::StandardButton button) const override;

public Q_SLOTS:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    // Applies the icon choice of comboBox5 at once, to the provider and to OK and Cancel.
    void iconSettingChanged(int index);
    // Every way of leaving without OK (Cancel, Escape, closing, a warning's Cancel) ends here.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyButtonIcons(bool relayout);
    void applyIconChoice(int index);
    // The combo box of plan level 0 to 3.
    QComboBox *levelBox(int level) const;

    std::unique_ptr<SysSetupForm> ui;
    QList<SchemeInfo> schemes; // sorted by name
    KelvoState &m_state;
    IconProvider &m_icons;
    // The icon choice the dialog found, restored when it is not accepted.
    IconTheme m_initialTheme;
    bool m_initialIconsInButtons;
};

// Runs the Setup dialog modally over parent; true when the user accepted it, by which time
// profiles, refreshSeconds and the icon choice hold the new values. Otherwise nothing changed.
bool runSetupDialog(
    QWidget *parent, KelvoState &state, IconProvider &icons, const Platform &platform);
