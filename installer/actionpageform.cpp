/*
 * Builds the action page's widgets and layouts in code and keeps a pointer to each in the form, so
 * the page can reach them afterwards. Setup works from top to bottom: heading row, separator,
 * description, folder grid, progress bar. It then sets the translated texts and, last of all,
 * connects the page's slots by object name. The page owns everything through Qt's parent and
 * layout ownership, so the form's pointers are valid no longer than the page.
 */
#include "actionpageform.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The fixed vertical policy holds the label at its preferred height, so spare height goes to the
// spacers instead.
QLabel *fixedLabel(QWidget *page, const char *name)
{
    auto *l = new QLabel(page);
    l->setObjectName(QLatin1String(name));
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

QSpacerItem *fixedSpacer(int side)
{
    return new QSpacerItem(side, side, QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace

// Call once for each page: a widget takes one top-level layout, and a second call would create all
// the widgets again.
void ActionPageForm::setupUi(QWidget *page)
{
    // A name the caller has already given stays. The translation context is the literal "Page2"
    // either way.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("Page2"));
    page->resize(276, 284);
    page->setWindowTitle(QString());

    verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(12);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    // Made without a parent, because addLayout below hands it to the vertical layout.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    title = fixedLabel(page, "title");
    title->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    title->setAlignment(Qt::AlignCenter);
    horizontalLayout->addWidget(title);
    horizontalSpacer_2 = fixedSpacer(6);
    horizontalLayout->addItem(horizontalSpacer_2);
    // Takes the spare width, which keeps the title at the left and the logo at the right.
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
    verticalSpacer_2 = new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout->addItem(verticalSpacer_2);

    title2 = fixedLabel(page, "title2");
    title2->setAlignment(Qt::AlignCenter);
    // The descriptions are long at large scales and in German: they break rather than being
    // cut off at both sides.
    title2->setWordWrap(true);
    verticalLayout->addWidget(title2);
    // Takes the spare height, so the folder fields and the progress bar stay at the bottom when
    // the page grows.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    appDirTitle = fixedLabel(page, "appDirTitle");
    gridLayout->addWidget(appDirTitle, 0, 0);
    appDir = new QLineEdit(page);
    appDir->setObjectName(QStringLiteral("appDir"));
    gridLayout->addWidget(appDir, 1, 0);
    horizontalSpacer_3 = fixedSpacer(10);
    gridLayout->addItem(horizontalSpacer_3, 1, 1);
    browseButton = new QPushButton(page);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    browseButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    browseButton->setMinimumSize(100, 25);
    gridLayout->addWidget(browseButton, 1, 2);
    label = new QLabel(page);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 2, 0);
    dataDir = new QLineEdit(page);
    dataDir->setObjectName(QStringLiteral("dataDir"));
    dataDir->setReadOnly(true);
    gridLayout->addWidget(dataDir, 3, 0);
    verticalLayout->addLayout(gridLayout);

    verticalSpacer_3 = new QSpacerItem(6, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout->addItem(verticalSpacer_3);
    progressTitle = fixedLabel(page, "progressTitle");
    verticalLayout->addWidget(progressTitle);
    progress = new QProgressBar(page);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(progress);

    // The & in the title's text gives a shortcut key, which moves the focus to the field through
    // this buddy link.
    appDirTitle->setBuddy(appDir);

    retranslateUi(page);
    // Matches on_browseButton_clicked to the child named "browseButton", so the names must be set
    // before this and renaming either one breaks the connection.
    QMetaObject::connectSlotsByName(page);
}

// Can run again after a language change, since it touches nothing but texts. The title and title2
// labels get none here.
void ActionPageForm::retranslateUi(QWidget *)
{
    appDirTitle->setText(QCoreApplication::translate("Page2", "&Application Program Folder:"));
    browseButton->setText(QCoreApplication::translate("Page2", "&Browse..."));
    label->setText(QCoreApplication::translate("Page2", "Application Data Folder:"));
    progressTitle->setText(QCoreApplication::translate("Page2", "Progress:"));
}
