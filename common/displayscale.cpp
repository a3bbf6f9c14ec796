#include "displayscale.h"

#include <QGuiApplication>
#include <QScreen>

int displayScaleForDpi(int dpi)
{
    if (dpi < 120)
        return 100;
    if (dpi < 144)
        return 125;
    if (dpi < 192)
        return 150;
    return 200;
}

int screenDisplayScale()
{
    // Qt 6 scales by the device pixel ratio on its own; on a screen that it scales this way
    // the logical resolution reads 96 and the kit adds nothing on top.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    if (!screen)
        return 100;
    // Rounded like QWidget::logicalDpiX, which the resolution used to come from.
    const int dpi
        = qMax(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    return displayScaleForDpi(dpi);
}

int scaledBy(int value, int scale) { return value * scale / 100; }
