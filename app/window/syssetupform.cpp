/*
 * Builds the Setup dialog's widgets and nests their layouts. From top to bottom the window holds
 * the group of level labels and scheme boxes, a row with the interval buttons beside the icon
 * choice, and the row with OK and Cancel. setupUi creates and names the widgets, fixes the tab
 * order, calls retranslateUi for the texts and finally connects the window's slots by name. The
 * pointers are null before setupUi, so retranslateUi cannot run first. SysSetup fills the combo
 * boxes afterwards and reads the choices back through these pointers.
 */
#include "syssetupform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A level's name beside its box: bold, right-aligned, in the level's colour.
QLabel *levelLabel(QWidget *parent, const char *name, const char *styleSheet)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Only the weight is set on this font, so family and size still come from the parent and
    // follow a later change of the dialog's font.
    QFont font;
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QLatin1String(styleSheet));
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

// The minimum width gives the four boxes a common lower limit whatever the length of the scheme
// names added later.
QComboBox *schemeBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(200);
    return box;
}

// Radio buttons with the same parent exclude one another by default, so the three must share
// groupBox1 for exactly one to be chosen.
QRadioButton *radioButton(QWidget *parent, const char *name)
{
    auto *button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

void SysSetupForm::setupUi(QDialog *window)
{
    // A name the window already has is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("SysSetup"));
    window->resize(373, 386);
    window->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A starting font only: SysSetup replaces it with its parent's font when it has a parent.
    window->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    window->setWindowTitle(QString());

    // Installed on the window by its constructor argument. The layouts created further down
    // without a parent are nested ones and gain their owner through addLayout.
    verticalLayout_2 = new QVBoxLayout(window);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(12);
    verticalLayout_2->setContentsMargins(12, 12, 12, 12);
    // The window always takes the size its layout asks for.
    verticalLayout_2->setSizeConstraint(QLayout::SetFixedSize);

    groupBox4 = new QGroupBox(window);
    groupBox4->setObjectName(QStringLiteral("groupBox4"));
    groupBox4->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalLayout_4 = new QHBoxLayout(groupBox4);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(12);
    horizontalLayout_4->setContentsMargins(9, 12, 9, 12);

    // The left column holds the labels, from the highest level down to the lowest. The column of
    // boxes must keep the same order and spacing, since nothing but position ties a label to its
    // box. The colours run red, orange, blue, green, like the status icons in the main window's
    // table.
    verticalLayout2 = new QVBoxLayout();
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout2"));
    verticalLayout2->setSpacing(9);
    label4 = levelLabel(groupBox4, "label4", "color: rgb(220,0,0)");
    verticalLayout2->addWidget(label4);
    label3 = levelLabel(groupBox4, "label3", "color: rgb(255,128,0)");
    verticalLayout2->addWidget(label3);
    label2 = levelLabel(groupBox4, "label2", "color: rgb(0,0,255)");
    verticalLayout2->addWidget(label2);
    label1 = levelLabel(groupBox4, "label1", "color: rgb(0,192,0)");
    verticalLayout2->addWidget(label1);
    horizontalLayout_4->addLayout(verticalLayout2);

    verticalLayout3 = new QVBoxLayout();
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout3"));
    verticalLayout3->setSpacing(9);
    // The widget numbers are one above the levels: comboBox4 belongs to level 3 and comboBox1 to
    // level 0, as SysSetup::levelBox maps them.
    comboBox4 = schemeBox(groupBox4, "comboBox4");
    verticalLayout3->addWidget(comboBox4);
    comboBox3 = schemeBox(groupBox4, "comboBox3");
    verticalLayout3->addWidget(comboBox3);
    comboBox2 = schemeBox(groupBox4, "comboBox2");
    verticalLayout3->addWidget(comboBox2);
    comboBox1 = schemeBox(groupBox4, "comboBox1");
    verticalLayout3->addWidget(comboBox1);
    horizontalLayout_4->addLayout(verticalLayout3);
    verticalLayout_2->addWidget(groupBox4);

    horizontalLayout2 = new QHBoxLayout();
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout2"));
    horizontalLayout2->setSpacing(12);
    // -1: the layout's default.
    horizontalLayout2->setContentsMargins(-1, 0, -1, -1);

    // The interval choice, fastest first. SysSetup reads radioButton3 as 10 seconds, radioButton2
    // as 60 and radioButton1 as 300, so the numbering runs against the order on screen.
    groupBox1 = new QGroupBox(window);
    groupBox1->setObjectName(QStringLiteral("groupBox1"));
    verticalLayout_3 = new QVBoxLayout(groupBox1);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(9);
    verticalLayout_3->setContentsMargins(9, 12, 9, 12);
    radioButton3 = radioButton(groupBox1, "radioButton3");
    verticalLayout_3->addWidget(radioButton3);
    radioButton2 = radioButton(groupBox1, "radioButton2");
    verticalLayout_3->addWidget(radioButton2);
    radioButton1 = radioButton(groupBox1, "radioButton1");
    verticalLayout_3->addWidget(radioButton1);
    horizontalLayout2->addWidget(groupBox1);

    // A column of its own for the icon group, so that a spacer can sit beneath it.
    verticalLayout1 = new QVBoxLayout();
    verticalLayout1->setObjectName(QStringLiteral("verticalLayout1"));
    verticalLayout1->setSpacing(12);
    groupBox3 = new QGroupBox(window);
    groupBox3->setObjectName(QStringLiteral("groupBox3"));
    horizontalLayout_6 = new QHBoxLayout(groupBox3);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    horizontalLayout_6->setSpacing(0);
    horizontalLayout_6->setContentsMargins(-1, 12, -1, 12);
    comboBox5 = new QComboBox(groupBox3);
    comboBox5->setObjectName(QStringLiteral("comboBox5"));
    horizontalLayout_6->addWidget(comboBox5);
    // Takes the spare width, so comboBox5 stays at the left and is not stretched across the group.
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_6->addItem(horizontalSpacer_2);
    verticalLayout1->addWidget(groupBox3);
    // Takes the spare height, which keeps the icon group at the top of its column beside the
    // interval group.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout1->addItem(verticalSpacer);
    horizontalLayout2->addLayout(verticalLayout1);
    verticalLayout_2->addLayout(horizontalLayout2);

    horizontalLayout1 = new QHBoxLayout();
    horizontalLayout1->setObjectName(QStringLiteral("horizontalLayout1"));
    horizontalLayout1->setSpacing(6);
    horizontalLayout1->setContentsMargins(-1, 6, -1, -1);
    // Standing before the buttons, this spacer pushes OK and Cancel to the right edge.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout1->addItem(horizontalSpacer);
    okButton = new QPushButton(window);
    okButton->setObjectName(QStringLiteral("okButton"));
    horizontalLayout1->addWidget(okButton);
    cancelButton = new QPushButton(window);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Push buttons in a dialog have autoDefault on by default. Turning it off here leaves OK as
    // the dialog's only such button, so Enter pressed in another field goes to OK and not to
    // Cancel.
    cancelButton->setAutoDefault(false);
    horizontalLayout1->addWidget(cancelButton);
    verticalLayout_2->addLayout(horizontalLayout1);

    // Each call places its second widget directly after its first, so the calls form a chain and a
    // new widget has to be linked in at both sides. Tab visits the boxes from the highest level
    // down, then the intervals, the icon choice, OK and Cancel.
    QWidget::setTabOrder(comboBox4, comboBox3);
    QWidget::setTabOrder(comboBox3, comboBox2);
    QWidget::setTabOrder(comboBox2, comboBox1);
    QWidget::setTabOrder(comboBox1, radioButton3);
    QWidget::setTabOrder(radioButton3, radioButton2);
    QWidget::setTabOrder(radioButton2, radioButton1);
    QWidget::setTabOrder(radioButton1, comboBox5);
    QWidget::setTabOrder(comboBox5, okButton);
    QWidget::setTabOrder(okButton, cancelButton);

    // The texts need the labels, groups and buttons to exist, and connecting by name needs their
    // object names, so both calls stay at the end.
    retranslateUi(window);
    QMetaObject::connectSlotsByName(window);
}

// The window parameter is unused, since the title is set by SysSetup. The entries of the combo
// boxes are not renewed here either: SysSetup adds them once, already translated. The mnemonics in
// the group titles are P, A and I.
void SysSetupForm::retranslateUi(QDialog *)
{
    groupBox4->setTitle(QCoreApplication::translate("SysSetup", "&Power Plan Associations"));
    label4->setText(
        QCoreApplication::translate("SysSetup", "Best Performance\n(highest priority)"));
    label3->setText(QCoreApplication::translate("SysSetup", "Better Performance\n(high priority)"));
    label2->setText(QCoreApplication::translate("SysSetup", "Good Performance\n(medium priority)"));
    label1->setText(
        QCoreApplication::translate("SysSetup", "Default, mandatory\n(lowest priority)"));
    groupBox1->setTitle(QCoreApplication::translate("SysSetup", "&Active Applications Check"));
    // The times in these three texts repeat the values SysSetup stores, 10, 60 and 300 seconds;
    // changing one side means changing the other.
    radioButton3->setText(QCoreApplication::translate("SysSetup", "Fast (10 sec)"));
    radioButton2->setText(QCoreApplication::translate("SysSetup", "Medium (1 min)"));
    radioButton1->setText(QCoreApplication::translate("SysSetup", "Slow (5 min)"));
    groupBox3->setTitle(QCoreApplication::translate("SysSetup", "&Icons in Buttons and Menus"));
    okButton->setText(QCoreApplication::translate("SysSetup", "OK"));
    cancelButton->setText(QCoreApplication::translate("SysSetup", "Cancel"));
}
