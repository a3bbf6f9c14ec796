#pragma once

#include "planlevel.h"

#include <QList>
#include <QString>

// One listed application.
struct AppEntry
{
    QString name;           // program file name as the process list reports it
    PlanLevel level = 0;
    bool always = true;     // false: counts only while it owns the foreground window
};

using AppList = QList<AppEntry>;
