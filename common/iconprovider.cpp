/*
 * Picks each picture by the effective theme and keeps it in a cache with one row per theme. The
 * theme is resolved at every request, so setTheme affects the next call to icon, not icons already
 * handed out. Under Classic the power options picture comes from the system, given as a value or
 * found by a lookup; the other pictures are read from PNG resources.
 */
#include "iconprovider.h"

#include <QImageReader>
#include <QOperatingSystemVersion>
#include <QPixmap>

IconProvider::IconProvider(
    const QOperatingSystemVersion &windowsVersion, const QIcon &powerOptionsIcon)
    : m_powerOptionsIcon(powerOptionsIcon)
    , m_osDefaultTheme(osDefaultThemeFor(windowsVersion))
{
}

IconProvider::IconProvider(
    const QOperatingSystemVersion &windowsVersion, std::function<QIcon()> powerOptionsIcon)
    : m_findPowerOptionsIcon(std::move(powerOptionsIcon))
    , m_osDefaultTheme(osDefaultThemeFor(windowsVersion))
{
}

QIcon IconProvider::powerOptionsIcon() const
{
    if (m_findPowerOptionsIcon) {
        m_powerOptionsIcon = m_findPowerOptionsIcon();
        // Dropping the function makes the lookup run once only, even when it found an empty icon,
        // and frees what it captured.
        m_findPowerOptionsIcon = nullptr;
    }
    return m_powerOptionsIcon;
}

bool IconProvider::setTheme(IconTheme theme)
{
    // The range is checked on the number because a cast can put any value into the enumeration: 3
    // is refused and the old theme stays.
    if (int(theme) < int(IconTheme::Default) || int(theme) > int(IconTheme::Modern))
        return false;
    m_theme = theme;
    return true;
}

IconTheme IconProvider::theme() const { return m_theme; }

void IconProvider::setIconsInButtons(bool on) { m_iconsInButtons = on; }

bool IconProvider::iconsInButtons() const { return m_iconsInButtons; }

IconTheme IconProvider::effectiveTheme() const
{
    return m_theme == IconTheme::Default ? m_osDefaultTheme : m_theme;
}

QIcon IconProvider::icon(IconId id) const
{
    const int index = int(id);
    if (index < 0 || index >= IconIdCount)
        return QIcon();
    const IconTheme theme = effectiveTheme();
    // Has to come before the cache, as iconResourcePath has no path for this pair.
    if (theme == IconTheme::Classic && id == IconId::PowerOptions)
        return powerOptionsIcon();
    // Row 0 is Classic and row 1 Modern, so switching themes keeps what was loaded for both. A
    // picture that cannot be read leaves its slot null and is tried again at the next request.
    QIcon &cached = m_cache[theme == IconTheme::Classic ? 0 : 1][index];
    if (cached.isNull())
        cached = resourceIcon(iconResourcePath(theme, id));
    return cached;
}

QIcon IconProvider::buttonIcon(QMessageBox::StandardButton button) const
{
    switch (button) {
    case QMessageBox::Ok:
    case QMessageBox::Yes:
        return icon(IconId::Ok);
    case QMessageBox::No:
    case QMessageBox::Cancel:
        return icon(IconId::Cancel);
    case QMessageBox::Close:
        return icon(IconId::Close);
    case QMessageBox::Retry:
        return icon(IconId::Refresh);
    default:
        return QIcon();
    }
}

QPixmap resourcePixmap(const QString &path)
{
    QImageReader reader(path, "png");
    // Naming the format is not enough: with detection on, the reader may still try others. With it
    // off, a file that is not PNG gives a null pixmap.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon resourceIcon(const QString &path)
{
    const QPixmap pixmap = resourcePixmap(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
