/*
 * Fills the labels it is given with fonts, text and a picture, and keeps nothing between calls.
 */
#include "pagetitles.h"

#include "productinfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

void setPageTitles(const QWidget &page, QLabel *title, QLabel *title2)
{
    QFont titleFont = page.font();
    // Needs a page font sized in points, as pointSize() is -1 for one sized in pixels. A 9-point
    // page gives an 18-point title and a 12-point subtitle.
    titleFont.setPointSize(page.font().pointSize() * 2);
    titleFont.setWeight(QFont::Bold);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    title->setText(QLatin1String(Product::productName) + QLatin1Char(' ')
        + QLatin1String(Product::productVersion));

    QFont subtitleFont = titleFont;
    subtitleFont.setPointSize(page.font().pointSize() + 3);
    subtitleFont.setItalic(false);
    title2->setFont(subtitleFont);
    title2->setText(QLatin1String(Product::productName) + QLatin1Char(' ')
        + QCoreApplication::translate("LicensePage", "Installation"));
}

void setPageLogo(QLabel *logo, int displayScale)
{
    const QPixmap picture(QStringLiteral(":/icons/ostrafen.png"));
    if (picture.isNull())
        return;
    // Multiplying before the integer division keeps precision: 854 pixels at scale 150 become 854
    // * 150 / 427 = 300.
    logo->setPixmap(picture.scaled(picture.width() * displayScale / 427,
        picture.height() * displayScale / 427, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
