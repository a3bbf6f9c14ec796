#include "editapp.h"

#include "editappform.h"
#include "iconprovider.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A button shows "&" as the start of a shortcut; a scheme's name must read as written.
QString literalButtonText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

EditApp::EditApp(QWidget *parent, const IconProvider &icons, const ProfileTable &profiles,
    const QString &name, int level, bool alwaysActive)
    : WinDialog(parent, true)
    , ui(std::make_unique<EditAppForm>())
{
    ui->setupUi(this);
    if (parent)
        setFont(parent->font());
    // Widgets with a style sheet take no font from their parent: the level buttons get the
    // dialog's font, bold, by hand.
    QFont bold = font();
    bold.setBold(true);
    for (QRadioButton *button :
        { ui->radioButton_1, ui->radioButton_2, ui->radioButton_3, ui->radioButton_4 })
        button->setFont(bold);
    setWindowTitle(QStringLiteral("Kelvaro / ") + tr("Edit Application"));
    if (icons.iconsInButtons()) {
        ui->okButton->setIconSize(buttonIconSize());
        ui->okButton->setIcon(icons.icon(IconId::Ok));
        ui->cancelButton->setIconSize(buttonIconSize());
        ui->cancelButton->setIcon(icons.icon(IconId::Cancel));
    }

    ui->appName->setText(name);

    // Indexed by level: Green, Blue, Orange, Red.
    QRadioButton *const buttons[4]
        = { ui->radioButton_4, ui->radioButton_3, ui->radioButton_2, ui->radioButton_1 };
    const QString colours[4] = { tr("Green"), tr("Blue"), tr("Orange"), tr("Red") };
    for (int i = 0; i < 4; ++i) {
        const QString &scheme = profiles[i].name;
        if (!scheme.isEmpty()) {
            buttons[i]->setText(literalButtonText(scheme));
        } else {
            buttons[i]->setText(colours[i]);
            buttons[i]->setEnabled(false);
            // The colour sheet would paint the text in its colour even now: greyed, the level
            // reads as one that cannot be chosen.
            buttons[i]->setStyleSheet(QString());
        }
    }
    buttons[level >= Level::Blue && level <= Level::Red ? level : Level::Green]->setChecked(true);

    ui->icon1->setPixmap(icons.icon(IconId::ModeAlways).pixmap(buttonIconSize()));
    ui->icon2->setPixmap(icons.icon(IconId::ModeForeground).pixmap(buttonIconSize()));
    (alwaysActive ? ui->radioButton_5 : ui->radioButton_6)->setChecked(true);

    adjustSize();
}

EditApp::~EditApp() = default;

void EditApp::on_okButton_clicked()
{
    if (ui->radioButton_1->isChecked())
        m_level = Level::Red;
    else if (ui->radioButton_2->isChecked())
        m_level = Level::Orange;
    else if (ui->radioButton_3->isChecked())
        m_level = Level::Blue;
    else
        m_level = Level::Green;
    m_alwaysActive = ui->radioButton_5->isChecked();
    accept();
}

void EditApp::on_cancelButton_clicked()
{
    m_level = Level::NoLevel;
    m_alwaysActive = true;
    reject();
}

void EditApp::resizeEvent(QResizeEvent *event)
{
    equalizeButtons({ ui->okButton, ui->cancelButton });
    WinDialog::resizeEvent(event);
}
