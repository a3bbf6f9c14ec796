#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The action page's widgets: title and logo, what will happen, the two folders and the
// progress bar.
struct ActionPageForm
{
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *title = nullptr;
    QSpacerItem *horizontalSpacer_2 = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QLabel *logo = nullptr;
    QFrame *line = nullptr;
    QSpacerItem *verticalSpacer_2 = nullptr;
    QLabel *title2 = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *appDirTitle = nullptr;
    QLineEdit *appDir = nullptr;
    QSpacerItem *horizontalSpacer_3 = nullptr;
    QPushButton *browseButton = nullptr;
    QLabel *label = nullptr;
    QLineEdit *dataDir = nullptr;
    QSpacerItem *verticalSpacer_3 = nullptr;
    QLabel *progressTitle = nullptr;
    QProgressBar *progress = nullptr;

    // Builds the widgets on page, sets their texts and connects the page's
    // on_<name>_<signal> slots by name.
    void setupUi(QWidget *page);
    void retranslateUi(QWidget *page);
};
