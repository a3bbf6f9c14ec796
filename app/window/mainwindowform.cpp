/*
 * Builds the main window's contents: the application table on the left and a column of seven
 * buttons on the right. setupUi creates each widget as a child of the window, names it and places
 * it in a layout, then has retranslateUi supply the button texts, and last connects the window's
 * slots. The struct's pointers are null until setupUi has run, so it must come before any use of
 * them. Qt's parent-child ownership deletes the widgets with the window.
 */
#include "mainwindowform.h"

#include "framekeeper.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name is more than a label: connectSlotsByName matches it against slot names, so
// "editButton" pairs with on_editButton_clicked. Renaming a button here without renaming its slot
// silently drops the connection.
QPushButton *makeButton(QDialog *window, const char *name)
{
    auto *button = new QPushButton(window);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(0, 0);
    return button;
}

} // namespace

void MainWindowForm::setupUi(QDialog *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(489, 284);
    window->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    window->setMinimumSize(0, 0);
    window->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    window->setWindowTitle(QString());

    // Passing the window to the constructor installs this as its top-level layout.
    horizontalLayout = new QHBoxLayout(window);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(18);
    // The window always takes the size its layout asks for; the user cannot resize it.
    horizontalLayout->setSizeConstraint(QLayout::SetFixedSize);
    horizontalLayout->setContentsMargins(12, 12, 12, 12);

    appList = new QTableWidget(window);
    appList->setObjectName(QStringLiteral("appList"));
    keepFrameAboveChildren(appList);
    horizontalLayout->addWidget(appList);

    // Created without a parent, because it is nested: addLayout below hands it to
    // horizontalLayout.
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    editButton = makeButton(window, "editButton");
    editButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    editButton->setIconSize(QSize(16, 16));
    // With autoDefault off, Enter does not press this button merely because it has the focus.
    editButton->setAutoDefault(false);
    verticalLayout_2->addWidget(editButton);

    addButton = makeButton(window, "addButton");
    addButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    addButton->setAutoDefault(true);
    verticalLayout_2->addWidget(addButton);

    deleteButton = makeButton(window, "deleteButton");
    deleteButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    deleteButton->setAutoDefault(false);
    verticalLayout_2->addWidget(deleteButton);

    // The spacer soaks up spare height, keeping Edit, Add and Delete at the top and the other four
    // buttons at the bottom.
    verticalSpacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_2->addItem(verticalSpacer);

    setupButton = makeButton(window, "setupButton");
    setupButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setupButton->setAutoDefault(false);
    verticalLayout_2->addWidget(setupButton);

    // Keeps the push button's own size policy and autoDefault.
    powerOptions = makeButton(window, "powerOptions");
    verticalLayout_2->addWidget(powerOptions);

    helpButton = makeButton(window, "helpButton");
    helpButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout_2->addWidget(helpButton);

    exitButton = makeButton(window, "exitButton");
    exitButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    exitButton->setAutoDefault(false);
    verticalLayout_2->addWidget(exitButton);

    horizontalLayout->addLayout(verticalLayout_2);

    // Both calls need the finished widgets: retranslateUi dereferences the seven button pointers,
    // and connectSlotsByName finds only children that already exist and have their names.
    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

// Touches nothing but texts, so it can be repeated after a language change. In English the
// mnemonics are E, A, D, S, P, H and X; a new text needs a letter not yet taken.
void MainWindowForm::retranslateUi(QDialog *)
{
    editButton->setText(QCoreApplication::translate("MainWindow", "&Edit..."));
    addButton->setText(QCoreApplication::translate("MainWindow", "&Add..."));
    deleteButton->setText(QCoreApplication::translate("MainWindow", "&Delete"));
    setupButton->setText(QCoreApplication::translate("MainWindow", "&Setup..."));
    powerOptions->setText(QCoreApplication::translate("MainWindow", "&Power Options..."));
    helpButton->setText(QCoreApplication::translate("MainWindow", "&Help"));
    exitButton->setText(QCoreApplication::translate("MainWindow", "E&xit"));
}
