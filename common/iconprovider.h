#pragma once

#include "iconchoice.h"
#include "icontheme.h"

#include <QIcon>
#include <QMessageBox>

#include <functional>

class QOperatingSystemVersion;

// The application's pictures: the user's theme choice, whether buttons and menus show icons,
// and which picture belongs to which purpose. One instance lives from before the main window
// until after the event loop.
class IconProvider : public IconChoice
{
public:
    // windowsVersion fixes osDefaultTheme; powerOptionsIcon is the system's power options
    // picture (may be empty), used for PowerOptions under the Classic theme.
    IconProvider(const QOperatingSystemVersion &windowsVersion, const QIcon &powerOptionsIcon);
    // The same with the system's picture looked up at its first use: a theme lookup can cost
    // thousands of file checks, and only the Classic theme shows that picture.
    IconProvider(
        const QOperatingSystemVersion &windowsVersion, std::function<QIcon()> powerOptionsIcon);

    bool setTheme(IconTheme theme) override;
    IconTheme theme() const override;
    void setIconsInButtons(bool on) override;
    bool iconsInButtons() const override;

    // Classic or Modern, fixed at construction.
    IconTheme osDefaultTheme() const { return m_osDefaultTheme; }
    // The stored theme when it is Classic or Modern, otherwise osDefaultTheme.
    IconTheme effectiveTheme() const;
    // The system's power options picture; empty when it could not be read.
    QIcon powerOptionsIcon() const;

    // The picture for the effective theme; empty for an identifier outside the table.
    QIcon icon(IconId id) const;
    // Ok/Yes: Ok; No/Cancel: Cancel; Close: Close; Retry: Refresh; empty for every other button.
    QIcon buttonIcon(QMessageBox::StandardButton button) const;

private:
    // Until the first use: the lookup of the system's picture.
    mutable std::function<QIcon()> m_findPowerOptionsIcon;
    mutable QIcon m_powerOptionsIcon;
    IconTheme m_theme = IconTheme::Default;
    IconTheme m_osDefaultTheme;
    bool m_iconsInButtons = false;
    // Loaded on first use, so repeated requests share one QIcon (and its pixmap cache).
    mutable QIcon m_cache[2][IconIdCount];
};

// A PNG picture of the program's resources, read by Qt's own PNG reader: a reader left to guess
// the format loads and asks every image format plugin first. Null when the file cannot be read.
QPixmap resourcePixmap(const QString &path);
// The same as an icon; null when the file cannot be read.
QIcon resourceIcon(const QString &path);
