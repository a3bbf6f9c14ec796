#pragma once

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

// The licence page's widgets: title and logo, the licence text and the agreement box.
struct LicensePageForm
{
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *title = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QLabel *logo = nullptr;
    QFrame *line = nullptr;
    QLabel *title2 = nullptr;
    QTextBrowser *license = nullptr;
    QCheckBox *agreed = nullptr;

    // Builds the widgets on page, sets their texts and connects the page's slots by name.
    void setupUi(QWidget *page);
    void retranslateUi(QWidget *page);
};
