#pragma once

class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

// The Edit Application dialog's widgets: the name, the four levels, the two activation modes
// and OK and Cancel.
struct EditAppForm
{
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *appName = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QGroupBox *groupBox = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QRadioButton *radioButton_1 = nullptr; // Red
    QRadioButton *radioButton_2 = nullptr; // Orange
    QRadioButton *radioButton_3 = nullptr; // Blue
    QRadioButton *radioButton_4 = nullptr; // Green
    QGroupBox *groupBox_2 = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QGridLayout *gridLayout = nullptr;
    QRadioButton *radioButton_5 = nullptr; // always at run time
    QLabel *icon1 = nullptr;
    QRadioButton *radioButton_6 = nullptr; // foreground only
    QLabel *icon2 = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Builds the widgets on window, sets their texts and connects the window's
    // on_<name>_<signal> slots by name.
    void setupUi(QDialog *window);
    // The group, mode and button texts in the current language.
    void retranslateUi(QDialog *window);
};
