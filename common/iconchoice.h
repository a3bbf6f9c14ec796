#pragma once

// The user's icon choice as the settings file stores it; the icon provider holds it.
class IconChoice
{
public:
    virtual ~IconChoice() = default;
    // Accepts 0 (Default), 1 (Classic) or 2 (Modern); false, and no change, for anything else.
    virtual bool setTheme(int theme) = 0;
    // The stored choice, 0 to 2.
    virtual int theme() const = 0;
    virtual void setIconsInButtons(bool on) = 0;
    virtual bool iconsInButtons() const = 0;
};
