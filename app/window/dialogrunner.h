#pragma once

#include <QString>

class QWidget;

// Runs the main window's three modal dialogs, each with the main window as parent. This one
// answers every dialog as cancelled.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;

    // The Add Application dialog; true, with the chosen program file name, when accepted.
    virtual bool addApplication(QWidget *parent, QString *name);
    // The Edit Application dialog for one entry; true, with the new level and mode, when
    // accepted; level and always stay untouched otherwise.
    virtual bool editApplication(QWidget *parent, const QString &name, int *level, bool *always);
    // The Setup dialog; true when accepted, by which time it has stored the new schemes, check
    // interval and icon choice in the state.
    virtual bool setup(QWidget *parent);
};
