#pragma once

#include "planlevel.h"
#include "windialog.h"

#include <memory>

class IconProvider;
struct EditAppForm;

// Lets the user choose one application's plan level, each level named after its power scheme,
// and its activation mode. It stores nothing itself: the caller reads the choice after an
// accepted exec.
class EditApp : public WinDialog
{
    Q_OBJECT

public:
    // level 0 to 3 (any other value shows Green); profiles name the levels' schemes.
    EditApp(QWidget *parent, const IconProvider &icons, const ProfileTable &profiles,
        const QString &name, int level, bool alwaysActive);
    ~EditApp() override;

    // The level chosen with OK; 255 when the dialog was cancelled or closed.
    PlanLevel level() const { return m_level; }
    // The mode chosen with OK (false: foreground only); true when cancelled or closed.
    bool alwaysActive() const { return m_alwaysActive; }

public Q_SLOTS:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<EditAppForm> ui;
    // The cancelled answer until OK, so Escape and the close box leave it defined too.
    PlanLevel m_level = Level::NoLevel;
    bool m_alwaysActive = true;
};
