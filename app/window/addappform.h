#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;

// The Add Application dialog's widgets: the running programs beside Refresh, OK and Cancel.
struct AddAppForm
{
    QHBoxLayout *horizontalLayout = nullptr;
    QTableWidget *appList = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QPushButton *refreshButton = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Builds the widgets on window, sets their texts and connects the window's
    // on_<name>_<signal> slots by name.
    void setupUi(QDialog *window);
    // The three button texts in the current language.
    void retranslateUi(QDialog *window);
};
