#include "displayscale.h"

#include <QAbstractButton>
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
    // Rounded as QWidget::logicalDpiX rounds it.
    const int dpi
        = qMax(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    return displayScaleForDpi(dpi);
}

int scaledBy(int value, int scale) { return value * scale / 100; }

int scaledSpacing(int spacing, int scale)
{
    return spacing < 0 ? spacing : scaledBy(spacing, scale);
}

int equalizeButtons(const QList<QAbstractButton *> &buttons, int scale)
{
    int width = scaledBy(75, scale);
    for (const QAbstractButton *button : buttons)
        width = qMax(width, button->sizeHint().width());
    for (QAbstractButton *button : buttons)
        button->setMinimumSize(width, scaledBy(25, scale));
    return width;
}
