/*
 * Builds the widget tree of the dialog that edits one application: the name on top, the levels and
 * the activation modes side by side below it, and a button row at the bottom. setupUi creates and
 * names the widgets, nests the layouts, then fills in the fixed texts through retranslateUi and
 * connects the slots last. Qt's parent tree owns what is created here, so the form's pointers own
 * nothing and are valid only as long as the window's children. What depends on the application or
 * the profiles is a placeholder that EditApp's constructor replaces after setupUi.
 */
#include "editappform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Only the weight is set, so the rest of the font follows the dialog's.
QFont boldFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

// The style sheet colours the button's text; EditApp clears it again for a level without a scheme.
// EditApp also replaces the placeholder text of all four buttons and sets their font once more
// from the dialog's.
QRadioButton *levelButton(QGroupBox *group, const char *name, const char *colour)
{
    auto *button = new QRadioButton(group);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumSize(0, 0);
    button->setFont(boldFont());
    button->setStyleSheet(QLatin1String(colour));
    button->setText(QStringLiteral("XXX"));
    return button;
}

// The name is more than a label: connectSlotsByName pairs "okButton" with on_okButton_clicked. The
// text comes later, from retranslateUi.
QPushButton *pushButton(QDialog *window, const char *name)
{
    auto *button = new QPushButton(window);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumSize(0, 0);
    return button;
}

} // namespace

// Call it once for a window that has no layout yet, and before anything reads the form's pointers:
// until then they are null.
void EditAppForm::setupUi(QDialog *window)
{
    // A name the caller has already given is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("EditApp"));
    window->resize(414, 241);
    window->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    window->setMinimumSize(0, 0);
    // A starting value: EditApp replaces it with the parent's font when there is a parent.
    window->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    window->setWindowTitle(QString());

    verticalLayout = new QVBoxLayout(window);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(12);
    verticalLayout->setContentsMargins(12, 12, 12, 12);
    // The window takes exactly the size its contents need.
    verticalLayout->setSizeConstraint(QLayout::SetFixedSize);

    appName = new QLabel(window);
    appName->setObjectName(QStringLiteral("appName"));
    appName->setFont(boldFont());
    appName->setAlignment(Qt::AlignCenter);
    // Program names are anybody's choice: never read one as markup.
    appName->setTextFormat(Qt::PlainText);
    appName->setText(QStringLiteral("XXX"));
    verticalLayout->addWidget(appName);

    // Created without a parent; it gets its owner when addLayout puts it into verticalLayout
    // further down.
    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(12);
    horizontalLayout_3->setContentsMargins(-1, 0, -1, -1);

    groupBox = new QGroupBox(window);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    horizontalLayout_2 = new QHBoxLayout(groupBox);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    // -1 leaves a side to the style's default, so only the top and bottom margins are fixed at 12.
    horizontalLayout_2->setContentsMargins(-1, 12, -1, 12);
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(9);
    verticalLayout_2->setSizeConstraint(QLayout::SetNoConstraint);
    // One parent makes the four one exclusive group.
    radioButton_1 = levelButton(groupBox, "radioButton_1", "color: rgb(220,0,0)");
    radioButton_2 = levelButton(groupBox, "radioButton_2", "color: rgb(255,128,0)");
    radioButton_3 = levelButton(groupBox, "radioButton_3", "color: rgb(0,0,255)");
    radioButton_4 = levelButton(groupBox, "radioButton_4", "color: rgb(0,192,0)");
    // Red comes first and Green last, against the level numbers: radioButton_1 stands for level 3,
    // radioButton_4 for level 0. EditApp's table of buttons relies on this reversal.
    for (QRadioButton *button : { radioButton_1, radioButton_2, radioButton_3, radioButton_4 })
        verticalLayout_2->addWidget(button);
    horizontalLayout_2->addLayout(verticalLayout_2);
    horizontalLayout_3->addWidget(groupBox);

    groupBox_2 = new QGroupBox(window);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    horizontalLayout_4 = new QHBoxLayout(groupBox_2);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(-1, 12, -1, 12);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(9);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The second group box gives the two modes an exclusive group of their own, so choosing a mode
    // does not uncheck the level.
    radioButton_5 = new QRadioButton(groupBox_2);
    radioButton_5->setObjectName(QStringLiteral("radioButton_5"));
    gridLayout->addWidget(radioButton_5, 0, 0);
    icon1 = new QLabel(groupBox_2);
    icon1->setObjectName(QStringLiteral("icon1"));
    gridLayout->addWidget(icon1, 0, 1);
    radioButton_6 = new QRadioButton(groupBox_2);
    radioButton_6->setObjectName(QStringLiteral("radioButton_6"));
    gridLayout->addWidget(radioButton_6, 1, 0);
    icon2 = new QLabel(groupBox_2);
    icon2->setObjectName(QStringLiteral("icon2"));
    gridLayout->addWidget(icon2, 1, 1);
    // Takes the spare height below the two modes, so they stay at the top beside the taller column
    // of four levels.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacer, 2, 0);
    horizontalLayout_4->addLayout(gridLayout);
    horizontalLayout_3->addWidget(groupBox_2);
    verticalLayout->addLayout(horizontalLayout_3);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(-1, 6, -1, -1);
    // Takes the spare width on the left and so pushes both buttons to the right edge.
    horizontalSpacer = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    okButton = pushButton(window, "okButton");
    horizontalLayout->addWidget(okButton);
    cancelButton = pushButton(window, "cancelButton");
    // Push buttons in a dialog are auto-default at first. Without this, Cancel would become the
    // default button when it gets the focus, and Enter would cancel.
    cancelButton->setAutoDefault(false);
    horizontalLayout->addWidget(cancelButton);
    verticalLayout->addLayout(horizontalLayout);

    // Needs the group boxes and buttons to exist, since it uses their pointers unchecked.
    retranslateUi(window);
    // Must follow the naming and parenting of the widgets: it searches the window's children by
    // object name. A renamed button still compiles but loses its slot.
    QMetaObject::connectSlotsByName(window);
}

// Can run again after a language change, as it only sets texts. The context "EditApp" is the one
// that tr() uses inside that class, so both share one set of translations.
void EditAppForm::retranslateUi(QDialog *)
{
    groupBox->setTitle(QCoreApplication::translate("EditApp", "&Power Plan"));
    groupBox_2->setTitle(QCoreApplication::translate("EditApp", "&Activation Mode"));
    radioButton_5->setText(QCoreApplication::translate("EditApp", "Always at &runtime"));
    radioButton_6->setText(QCoreApplication::translate("EditApp", "&Foreground only"));
    okButton->setText(QCoreApplication::translate("EditApp", "OK"));
    cancelButton->setText(QCoreApplication::translate("EditApp", "Cancel"));
}
