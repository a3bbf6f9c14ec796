/*
 * Holds the process-wide state; settings stays null until assigned.
 */
#include "globals.h"

QString dataFolder;
QString settingsFilePath;
QSettings *settings = nullptr;
std::array<SchemeInfo, 4> profiles;
std::uint16_t refreshSeconds = 60;
