/*
 * Shows the installer's message boxes through showInstallerMessage() and checks title, button
 * pictures, picture size and German button texts. A ScopedMessageAnswer set up before each call
 * inspects the box while it is open and supplies the answer, so no test waits for a user. What it
 * saw is stored in local variables and compared after the call has returned.
 */
#include "msgboxclicker.h"
#include "newmsgbox.h"
#include "showmessage.h"
#include "wizardmessage.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QTest>
#include <QTranslator>

namespace {

using Codes = QList<int>;

// A distinct picture per identifier, so the test can tell which one a button got.
QIcon iconFor(SetupIconId id)
{
    // The icons are kept because the test compares cache keys: a new pixmap with the same colour
    // would have another key. Colours may therefore repeat, as for identifiers 0 and 9, which both
    // give hue 0.
    static QHash<int, QIcon> icons;
    QIcon &icon = icons[int(id)];
    if (icon.isNull()) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv(int(id) * 40 % 360, 255, 255));
        icon = QIcon(pixmap);
    }
    return icon;
}

} // namespace

// The installer's message boxes: the wizard's title, icons from the wizard's table, its scale.
class TestWizardMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonPictures_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<Codes>("buttons");
        // One picture for each button, in the same order as the buttons column.
        QTest::addColumn<Codes>("iconIds");
        const int ok = int(SetupIconId::Ok), cancel = int(SetupIconId::Cancel),
                  close = int(SetupIconId::Close), refresh = int(SetupIconId::Refresh);
        // The same button can get another picture by the kind of box: Cancel has the Close picture
        // here and the Cancel picture in the warning.
        QTest::newRow("question") << int(QMessageBox::Question)
                                  << Codes { QMessageBox::Yes, QMessageBox::No,
                                         QMessageBox::Cancel }
                                  << Codes { ok, cancel, close };
        QTest::newRow("warning") << int(QMessageBox::Warning)
                                 << Codes { QMessageBox::Ok, QMessageBox::Cancel,
                                        QMessageBox::Retry }
                                 << Codes { close, cancel, refresh };
        QTest::newRow("critical") << int(QMessageBox::Critical) << Codes { QMessageBox::Close }
                                  << Codes { close };
    }

    void buttonPictures()
    {
        QFETCH(int, icon);
        QFETCH(Codes, buttons);
        QFETCH(Codes, iconIds);
        QWidget wizard;
        wizard.setWindowTitle(QStringLiteral("Ostrafen Engineering Setup"));
        QString title;
        QList<qint64> keys;
        QList<QSize> sizes;
        ScopedMessageAnswer answer([&](NewMsgBox *box) {
            title = box->windowTitle();
            for (int code : buttons) {
                QAbstractButton *button = box->button(QMessageBox::StandardButton(code));
                // A button the box lacks adds 0 and an empty size, so the lists keep their length
                // and the comparison fails instead of the test crashing.
                keys << (button ? button->icon().cacheKey() : 0);
                sizes << (button ? button->iconSize() : QSize());
            }
            // This code has to come back as the result of showInstallerMessage(), also in the rows
            // that show no Yes button.
            return int(QMessageBox::Yes);
        });
        QCOMPARE(showInstallerMessage(&wizard, 150, iconFor, QMessageBox::Icon(icon),
                     QStringLiteral("Are you sure?"), QString(), QString(), QString(),
                     QStringLiteral("Third")),
            int(QMessageBox::Yes));
        QList<qint64> expected;
        for (int id : iconIds)
            expected << iconFor(SetupIconId(id)).cacheKey();
        QCOMPARE(title, QStringLiteral("Ostrafen Engineering Setup"));
        QCOMPARE(keys, expected);
        // At a scale of 150 the 16 pixel pictures are shown at 24.
        QCOMPARE(sizes, QList<QSize>(buttons.size(), QSize(24, 24)));
    }

    // The installer's catalogue continues with "&Fortsetzen", not the application's "&Weiter".
    void germanButtons()
    {
        QTranslator qt, setup;
        QVERIFY(qt.load(QStringLiteral(":/translations/qt_de_DE")));
        QVERIFY(setup.load(QStringLiteral(":/translations/kelvo_install_de_DE")));
        QCoreApplication::installTranslator(&qt);
        // Qt searches the translator installed last first, so the installer's texts win and Qt's
        // own catalogue fills in the rest. Swapping the two lines would change which text is
        // found.
        QCoreApplication::installTranslator(&setup);
        QWidget wizard;
        QStringList warning, question;
        ScopedMessageAnswer answer([&](NewMsgBox *box) {
            // One answer serves both boxes; the icon tells which of the two is open.
            if (box->icon() == QMessageBox::Warning)
                warning = buttonTexts(box, { QMessageBox::Ok, QMessageBox::Cancel });
            else
                question = buttonTexts(box, { QMessageBox::Yes, QMessageBox::No });
            return 0;
        });
        const auto noIcon = [](SetupIconId) { return QIcon(); };
        showInstallerMessage(&wizard, 100, noIcon, QMessageBox::Warning, QStringLiteral("?"));
        showInstallerMessage(&wizard, 100, noIcon, QMessageBox::Question, QStringLiteral("?"));
        QCOMPARE(warning, QStringList({ "&Fortsetzen", "Abbrechen" }));
        QCOMPARE(question, QStringList({ "&Ja", "&Nein" }));
        QCoreApplication::removeTranslator(&setup);
        QCoreApplication::removeTranslator(&qt);
    }
};

// The boxes are widgets and need a QApplication, so the main without a GUI would not do here.
QTEST_MAIN(TestWizardMessage)
#include "tst_wizardmessage.moc"
