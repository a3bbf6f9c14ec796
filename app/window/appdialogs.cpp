/*
 * Runs each dialog as a local object and copies its results out only after acceptance, so a
 * cancelled one leaves the caller's variables alone. The setup dialog is left to runSetupDialog.
 */
#include "appdialogs.h"

#include "addapp.h"
#include "editapp.h"
#include "iconprovider.h"
#include "kelvostate.h"
#include "platform.h"
#include "syssetup.h"

AppDialogs::AppDialogs(KelvoState &state, Platform &platform, IconProvider &icons)
    : m_state(state)
    , m_platform(platform)
    , m_icons(icons)
{
}

bool AppDialogs::addApplication(QWidget *parent, QString *name)
{
    AddApp dialog(parent, m_icons, m_platform.processes.get());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *name = dialog.selectedName();
    return true;
}

bool AppDialogs::editApplication(QWidget *parent, const QString &name, int *level, bool *always)
{
    // *level and *always are read before the dialog opens, so both must point to set values even
    // if the user cancels.
    EditApp dialog(parent, m_icons, m_state.profiles, name, *level, *always);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *level = dialog.level();
    *always = dialog.alwaysActive();
    return true;
}

bool AppDialogs::setup(QWidget *parent)
{
    return runSetupDialog(parent, m_state, m_icons, m_platform);
}
