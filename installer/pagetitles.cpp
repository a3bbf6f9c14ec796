#include "pagetitles.h"

#include "productinfo.h"

#include <QCoreApplication>
#include <QLabel>

void setPageTitles(const QWidget &page, QLabel *title, QLabel *title2)
{
    QFont titleFont = page.font();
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
