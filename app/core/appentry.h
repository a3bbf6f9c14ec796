#pragma once

#include <QList>
#include <QString>

// One listed application.
struct AppEntry
{
    QString name; // program file name as the process list reports it
    int level = 0; // as read: a hand-edited file may hold any number, shown as Green
    bool always = true; // false: counts only while it owns the foreground window
};

using AppList = QList<AppEntry>;

// The settings file keeps at most this many applications; more would be lost at the next start.
constexpr int MaxApplications = 255;
