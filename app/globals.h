#pragma once

#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>

class QSettings;

using PlanLevel = std::uint8_t;

namespace Level {
enum : PlanLevel { Green = 0, Blue = 1, Orange = 2, Red = 3, NoLevel = 255 };
}

// One power scheme; a null guid means no scheme.
struct SchemeInfo
{
    QUuid guid;
    QString name;
};

// The process-wide state of kelvo, set up by main before anything else reads it.
extern QString dataFolder;
extern QString settingsFilePath;
extern QSettings *settings;
// The power scheme of each plan level, indexed by level.
extern std::array<SchemeInfo, 4> profiles;
// The check interval in seconds.
extern std::uint16_t refreshSeconds;
