#pragma once

#include "dialogrunner.h"

class IconProvider;
struct KelvoState;
struct Platform;

// The main window's dialogs as the user sees them, each run modally over the main window.
class AppDialogs : public DialogRunner
{
public:
    // Everything referred to outlives this object.
    AppDialogs(KelvoState &state, Platform &platform, IconProvider &icons);

    bool addApplication(QWidget *parent, QString *name) override;
    bool editApplication(QWidget *parent, const QString &name, int *level, bool *always) override;
    bool setup(QWidget *parent) override;

protected:
    KelvoState &m_state;
    Platform &m_platform;
    IconProvider &m_icons;
};
