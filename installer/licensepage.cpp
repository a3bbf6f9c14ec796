#include "licensepage.h"

#include "productinfo.h"

#include <QLabel>
#include <QVBoxLayout>

LicensePage::LicensePage()
    : m_title(new QLabel(this))
    , m_title2(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(0, 0, 0, 0);

    QFont titleFont = font();
    titleFont.setPointSize(titleFont.pointSize() * 2);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(QLatin1String(Product::productName) + QLatin1Char(' ')
        + QLatin1String(Product::productVersion));

    QFont subtitleFont = font();
    subtitleFont.setPointSize(subtitleFont.pointSize() + 3);
    subtitleFont.setBold(true);
    m_title2->setFont(subtitleFont);
    m_title2->setAlignment(Qt::AlignCenter);
    m_title2->setText(QLatin1String(Product::productName) + QLatin1Char(' ') + tr("Installation"));

    layout->addWidget(m_title);
    layout->addWidget(m_title2);
    layout->addStretch();
}
