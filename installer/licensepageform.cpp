/*
 * Builds the licence page's widgets in code, from the title row at the top to the agreement box at
 * the bottom. They belong to the page through Qt's parents and layouts, so the struct's pointers
 * are mere references and end with the page. Only the box gets its text here; the titles, logo and
 * licence are left blank for the caller.
 */
#include "licensepageform.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

void LicensePageForm::setupUi(QWidget *page)
{
    // A name set beforehand is kept. The translation context in retranslateUi is fixed and does
    // not follow the object name.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("Page1"));
    page->resize(501, 205);
    page->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    page->setWindowTitle(QString());

    // Constructed with the page, this becomes the page's own layout; what is added to it appears
    // in the order of the calls.
    verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(12);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    // Has no parent yet; addLayout below hands it to the outer layout.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    title = new QLabel(page);
    title->setObjectName(QStringLiteral("title"));
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title->setAlignment(Qt::AlignCenter);
    horizontalLayout->addWidget(title);
    // Takes up the spare width, which keeps the title at the left and the logo at the right.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    logo = new QLabel(page);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout->addWidget(logo);
    verticalLayout->addLayout(horizontalLayout);

    line = new QFrame(page);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    title2 = new QLabel(page);
    title2->setObjectName(QStringLiteral("title2"));
    // A fixed height here and for the agreement box leaves the spare height to the licence text.
    title2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title2->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(title2);

    license = new QTextBrowser(page);
    license->setObjectName(QStringLiteral("license"));
    license->setLineWidth(2);
    license->setMidLineWidth(1);
    // Links lead out of the installer, into the system's web browser.
    license->setOpenExternalLinks(true);
    verticalLayout->addWidget(license);

    agreed = new QCheckBox(page);
    agreed->setObjectName(QStringLiteral("agreed"));
    agreed->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    verticalLayout->addWidget(agreed);

    // Comes after the widgets are made, because it uses the pointers set above.
    retranslateUi(page);
    // Looks for slots of the page named on_objectName_signal, so the object names must be set by
    // now.
    QMetaObject::connectSlotsByName(page);
}

// Can be called again after a change of language, as it only sets text. The '&' makes Y the box's
// shortcut key.
void LicensePageForm::retranslateUi(QWidget *)
{
    agreed->setText(QCoreApplication::translate(
        "Page1", "&Yes, I have read and agreed to the license agreement"));
}
