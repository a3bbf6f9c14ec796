/*
 * Lays out the dialog as a table beside a column of buttons, Refresh at the top, OK and Cancel at
 * the bottom. setupUi creates the widgets under window, which owns them through Qt's parent links,
 * then sets their texts and connects the slots. The form's pointers are null until then, so
 * retranslateUi must not run earlier.
 */
#include "addappform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name is half of the slot connection: "okButton" is matched to on_okButton_clicked, so
// renaming one without the other breaks the button.
QPushButton *pushButton(QDialog *window, const char *name)
{
    auto *button = new QPushButton(window);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumSize(0, 0);
    return button;
}

} // namespace

void AddAppForm::setupUi(QDialog *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("AddApp"));
    // Only a starting size, since the fixed size constraint below takes over once the layout is
    // active.
    window->resize(369, 284);
    window->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    window->setMinimumSize(0, 0);
    window->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    window->setWindowTitle(QString());

    horizontalLayout = new QHBoxLayout(window);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(18);
    horizontalLayout->setContentsMargins(12, 12, 12, 12);
    // The window takes exactly the size its contents need.
    horizontalLayout->setSizeConstraint(QLayout::SetFixedSize);

    appList = new QTableWidget(window);
    appList->setObjectName(QStringLiteral("appList"));
    // Only the size: the family follows the dialog's font.
    QFont listFont;
    listFont.setPointSize(9);
    appList->setFont(listFont);
    horizontalLayout->addWidget(appList);

    // Made without a parent; addLayout below hands it to horizontalLayout.
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    refreshButton = pushButton(window, "refreshButton");
    // Push buttons in a QDialog are auto-default unless told otherwise. With this off for Refresh
    // and Cancel, Enter goes to OK even while one of them has the focus.
    refreshButton->setAutoDefault(false);
    verticalLayout_2->addWidget(refreshButton);
    // Takes up the spare height, which keeps OK and Cancel at the bottom.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(verticalSpacer);
    okButton = pushButton(window, "okButton");
    verticalLayout_2->addWidget(okButton);
    cancelButton = pushButton(window, "cancelButton");
    cancelButton->setAutoDefault(false);
    verticalLayout_2->addWidget(cancelButton);
    horizontalLayout->addLayout(verticalLayout_2);

    retranslateUi(window);
    // Must come after the buttons exist and have their names, as it searches the window's children
    // by object name.
    QMetaObject::connectSlotsByName(window);
}

// "AddApp" is the translation context and must match the one in the catalogues, or the texts stay
// English.
void AddAppForm::retranslateUi(QDialog *)
{
    refreshButton->setText(QCoreApplication::translate("AddApp", "&Refresh"));
    okButton->setText(QCoreApplication::translate("AddApp", "OK"));
    cancelButton->setText(QCoreApplication::translate("AddApp", "Cancel"));
}
