#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;

// The main window's widgets: the application table beside a column of buttons.
struct MainWindowForm
{
    QHBoxLayout *horizontalLayout = nullptr;
    QTableWidget *appList = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QPushButton *editButton = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QPushButton *setupButton = nullptr;
    QPushButton *powerOptions = nullptr;
    QPushButton *helpButton = nullptr;
    QPushButton *exitButton = nullptr;

    // Builds the widgets on window, sets their texts and connects the window's on_<name>_<signal>
    // slots by name.
    void setupUi(QDialog *window);
    // The seven button texts in the current language.
    void retranslateUi(QDialog *window);
};
