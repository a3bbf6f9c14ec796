#pragma once

#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>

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

// The power scheme of each plan level, indexed by level.
using ProfileTable = std::array<SchemeInfo, 4>;
