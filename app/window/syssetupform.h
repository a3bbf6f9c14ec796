#pragma once

class QComboBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

// The Setup dialog's widgets: the four level-to-scheme boxes, the check interval, the icon
// choice, OK and Cancel.
struct SysSetupForm
{
    QVBoxLayout *verticalLayout_2 = nullptr;
    QGroupBox *groupBox4 = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QVBoxLayout *verticalLayout2 = nullptr;
    QLabel *label4 = nullptr;
    QLabel *label3 = nullptr;
    QLabel *label2 = nullptr;
    QLabel *label1 = nullptr;
    QVBoxLayout *verticalLayout3 = nullptr;
    QComboBox *comboBox4 = nullptr;
    QComboBox *comboBox3 = nullptr;
    QComboBox *comboBox2 = nullptr;
    QComboBox *comboBox1 = nullptr;
    QHBoxLayout *horizontalLayout2 = nullptr;
    QGroupBox *groupBox1 = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QRadioButton *radioButton3 = nullptr;
    QRadioButton *radioButton2 = nullptr;
    QRadioButton *radioButton1 = nullptr;
    QVBoxLayout *verticalLayout1 = nullptr;
    QGroupBox *groupBox3 = nullptr;
    QHBoxLayout *horizontalLayout_6 = nullptr;
    QComboBox *comboBox5 = nullptr;
    QSpacerItem *horizontalSpacer_2 = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QHBoxLayout *horizontalLayout1 = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Builds the widgets on window, sets their texts and connects the window's
    // on_<name>_<signal> slots by name. The combo boxes stay empty.
    void setupUi(QDialog *window);
    // The texts of the group boxes, labels and buttons in the current language.
    void retranslateUi(QDialog *window);
};
