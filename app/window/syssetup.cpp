/*
 * Runs the Setup dialog, from loading the current choices to storing the new ones. The constructor
 * lists and sorts the power schemes, fills the boxes and selects what the state and the icon
 * provider hold. Picking an icon choice changes the shared provider at once as a preview, while
 * schemes and interval stay in the widgets until OK has checked them. Leaving goes through done,
 * which puts the provider back unless the dialog was accepted.
 */
#include "syssetup.h"

#include "iconprovider.h"
#include "kelvostate.h"
#include "platform.h"
#include "schemecatalogue.h"
#include "syssetupform.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// The entries of comboBox5, in order.
enum IconChoiceIndex { DefaultIcons = 0, ClassicIcons = 1, ModernIcons = 2, NoIcons = 3 };

} // namespace

SysSetup::SysSetup(
    QWidget *parent, KelvoState &state, IconProvider &icons, const Platform &platform)
    : WinDialog(parent, true)
    , ui(std::make_unique<SysSetupForm>())
    , m_state(state)
    , m_icons(icons)
    , m_initialTheme(icons.theme())
    , m_initialIconsInButtons(icons.iconsInButtons())
{
    ui->setupUi(this);
    if (parent)
        setFont(parent->font());
    setWindowTitle(QStringLiteral("Kelvaro / ") + tr("Setup"));
    // No relayout is needed yet, because adjustSize at the end of the constructor sizes the
    // finished dialog.
    applyButtonIcons(false);

    schemes = enumeratePowerSchemes(*platform.schemes, *platform.resources);
    // Sorting must precede filling the boxes, as their indexes refer to positions in schemes.
    // Schemes with equal names keep the order in which they were listed.
    std::stable_sort(schemes.begin(), schemes.end(),
        [](const SchemeInfo &a, const SchemeInfo &b) { return a.name < b.name; });

    // Entry 0 of each box is "N/A", so scheme i sits at entry i + 1. A stored GUID that is no
    // longer listed also shows as "N/A", and OK then clears that level.
    for (int level = Level::Green; level <= Level::Red; ++level) {
        QComboBox *box = levelBox(level);
        box->addItem(tr("N/A"));
        for (const SchemeInfo &scheme : qAsConst(schemes))
            box->addItem(scheme.name);
        const QUuid &chosen = m_state.profiles[level].guid;
        int index = 0;
        // An unassociated level stays "N/A" even if a listed scheme has no GUID either.
        for (int i = 0; !chosen.isNull() && i < schemes.size(); ++i) {
            if (schemes[i].guid == chosen) {
                index = i + 1;
                break;
            }
        }
        box->setCurrentIndex(index);
    }

    // Any interval other than 10 or 60 selects the slow button; a stored 120 therefore becomes 300
    // on OK.
    if (m_state.refreshSeconds == 10)
        ui->radioButton3->setChecked(true);
    else if (m_state.refreshSeconds == 60)
        ui->radioButton2->setChecked(true);
    else
        ui->radioButton1->setChecked(true);

    ui->comboBox5->addItem(tr("Default"));
    ui->comboBox5->addItem(tr("Classic"));
    ui->comboBox5->addItem(tr("Modern"));
    ui->comboBox5->addItem(tr("OFF"));
    int iconIndex = DefaultIcons;
    // Icons being off outranks the theme, which is looked at only when they are on.
    if (!icons.iconsInButtons())
        iconIndex = NoIcons;
    else if (icons.theme() == IconTheme::Classic)
        iconIndex = ClassicIcons;
    else if (icons.theme() == IconTheme::Modern)
        iconIndex = ModernIcons;
    ui->comboBox5->setCurrentIndex(iconIndex);
    // Connected only now, so the initial selection changes nothing.
    connect(ui->comboBox5, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &SysSetup::iconSettingChanged);

    adjustSize();
}

SysSetup::~SysSetup() = default;

bool SysSetup::showButtonIcons() const { return m_icons.iconsInButtons(); }

QIcon SysSetup::buttonIcon(QMessageBox::StandardButton button) const
{
    return m_icons.buttonIcon(button);
}

// The provider is changed first, because applyButtonIcons reads its new setting.
void SysSetup::iconSettingChanged(int index)
{
    applyIconChoice(index);
    applyButtonIcons(true);
}

// Nothing is written to the state until the check passes: level 0 needs a scheme, and so does at
// least one of levels 1 to 3.
void SysSetup::on_okButton_clicked()
{
    const bool greenSet = ui->comboBox1->currentIndex() > 0;
    const bool otherSet = ui->comboBox2->currentIndex() > 0 || ui->comboBox3->currentIndex() > 0
        || ui->comboBox4->currentIndex() > 0;
    if (!greenSet || !otherSet) {
        const QString detail = !greenSet
            ? tr("The DEFAULT power plan is mandatory.")
            : tr("The DEFAULT power plan must be defined\nas well as at least ONE of the other "
                 "plans.");
        // "&Continue" goes back to the form as the user left it.
        if (showMessage(QMessageBox::Warning, tr("Setup of power plans is incomplete."), detail)
            != QMessageBox::Ok)
            reject();
        return;
    }

    if (ui->radioButton3->isChecked())
        m_state.refreshSeconds = 10;
    else if (ui->radioButton2->isChecked())
        m_state.refreshSeconds = 60;
    else
        m_state.refreshSeconds = 300;
    applyIconChoice(ui->comboBox5->currentIndex());
    for (int level = Level::Green; level <= Level::Red; ++level) {
        const int index = levelBox(level)->currentIndex();
        // Undoes the "N/A" offset: entry 3 is schemes.at(2), and entry 0 stores an empty
        // SchemeInfo.
        m_state.profiles[level] = index > 0 ? schemes.at(index - 1) : SchemeInfo();
    }
    accept();
}

void SysSetup::on_cancelButton_clicked() { reject(); }

void SysSetup::done(int result)
{
    // The preview must not outlive a cancelled dialog: the next save would store it.
    if (result != QDialog::Accepted) {
        m_icons.setTheme(m_initialTheme);
        m_icons.setIconsInButtons(m_initialIconsInButtons);
    }
    WinDialog::done(result);
}

void SysSetup::resizeEvent(QResizeEvent *event)
{
    equalizeButtons({ ui->okButton, ui->cancelButton });
    WinDialog::resizeEvent(event);
}

void SysSetup::applyButtonIcons(bool relayout)
{
    const bool on = m_icons.iconsInButtons();
    const std::pair<QPushButton *, IconId> buttons[]
        = { { ui->okButton, IconId::Ok }, { ui->cancelButton, IconId::Cancel } };
    for (const auto &[button, id] : buttons) {
        // The invalid size (-1, -1) returns the button to the style's own icon size, and the empty
        // QIcon removes the picture.
        button->setIconSize(on ? buttonIconSize() : QSize(-1, -1));
        button->setIcon(on ? m_icons.icon(id) : QIcon());
        // Tells the layout that the button's size hint may have changed with its icon.
        if (relayout)
            button->updateGeometry();
    }
}

// Indexes 0 to 2 are cast straight to IconTheme, so the entries of comboBox5 must keep the order
// of that enumeration. Index 3, or -1 for no selection, turns the icons off and resets the theme
// to Default.
void SysSetup::applyIconChoice(int index)
{
    const bool withIcons = index >= DefaultIcons && index < NoIcons;
    m_icons.setTheme(withIcons ? IconTheme(index) : IconTheme::Default);
    m_icons.setIconsInButtons(withIcons);
}

// The level is used as an array index without a check, so it must be 0 to 3; level 0 is comboBox1
// and level 3 is comboBox4.
QComboBox *SysSetup::levelBox(int level) const
{
    QComboBox *const boxes[] = { ui->comboBox1, ui->comboBox2, ui->comboBox3, ui->comboBox4 };
    return boxes[level];
}

bool runSetupDialog(
    QWidget *parent, KelvoState &state, IconProvider &icons, const Platform &platform)
{
    SysSetup dialog(parent, state, icons, platform);
    return dialog.exec() == QDialog::Accepted;
}
