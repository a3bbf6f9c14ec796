/*
 * Shows the real wizard on a prepared platform and checks its licence page from the outside. Each
 * test takes a fresh kit from init(), builds a wizard on the kit's platform and state, and then
 * reads the state, the current page or the page's widgets. The detection rows register an
 * installed version first, because the page evaluates it as the wizard shows; moving on to the
 * next page happens later, from the event loop. The other tests cover the tick that enables Next,
 * scaled picture and fonts, the language of the texts and links opened outside the wizard.
 */
#include "licensepage.h"
#include "pagetestkit.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTranslator>

namespace {

// Receives the links the licence text opens.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Called by name through the meta-object system, so it must stay a slot that takes a single
    // QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

// Gives null if the page under this id is missing or of another type; the tests use the result at
// once, so the wizard has to be built with its licence page.
LicensePage *licensePage(MyWizard &wizard)
{
    return qobject_cast<LicensePage *>(wizard.page(MyWizard::LicensePageId));
}

// Scrolls to the first link of the browser's text; its address and a point inside it, in
// viewport coordinates.
bool showFirstLink(QTextBrowser *browser, QString *href, QPoint *point)
{
    // A link is a text fragment with an anchor format, so blocks and their fragments are walked in
    // document order. If none is found, href and point keep their values.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor())
                continue;
            *href = fragment.charFormat().anchorHref();
            QTextCursor cursor(browser->document());
            // One character past the start puts the cursor inside the link; its exact start would
            // lie on the edge, where a click could miss.
            cursor.setPosition(fragment.position() + 1);
            browser->setTextCursor(cursor);
            // Scrolling has to come before the rectangle is read, because viewport coordinates
            // change with the scroll position.
            browser->ensureCursorVisible();
            *point = browser->cursorRect(cursor).center();
            return true;
        }
    }
    return false;
}

} // namespace

class TestLicensePage : public QObject
{
    Q_OBJECT

private:
    // Holds the platform, the state and the temporary root of one row. Wizards are local to the
    // tests, so they are gone before init() replaces the kit they work on.
    std::unique_ptr<PageTestKit> m_kit;

private Q_SLOTS:
    void init() { m_kit = std::make_unique<PageTestKit>(); }

    // What the page makes of the registration it finds.
    void detection_data()
    {
        QTest::addColumn<QString>("version"); // "-": nothing registered
        QTest::addColumn<QString>("command"); // @ stands for the temporary root
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("installed");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("advances");
        // Test data columns hold plain int, so each mode is cast once here rather than in each
        // row.
        const auto m = [](InstallMode mode) { return int(mode); };
        const QString byDefault = QStringLiteral("@opt/Ostrafen Engineering/kelvo/");

        QTest::newRow("nothing registered")
            << "-"
            << "" << m(InstallMode::InitialInstall) << 0 << byDefault << false;
        QTest::newRow("same version elsewhere")
            << "2.00"
            << "\"@srv/k/setup\"" << m(InstallMode::Reinstall) << 200 << "@srv/k/" << false;
        QTest::newRow("older version")
            << "1.50"
            << "\"@srv/k/setup\"" << m(InstallMode::Upgrade) << 150 << "@srv/k/" << false;
        QTest::newRow("newer version")
            << "2.10"
            << "\"@srv/k/setup\"" << m(InstallMode::VersionConflict) << 210 << "@srv/k/" << true;
        // A version that cannot be read gives 0 and is treated like an older one, so the user is
        // offered an upgrade.
        QTest::newRow("unreadable version")
            << "2.0"
            << "\"@srv/k/setup\"" << m(InstallMode::Upgrade) << 0 << "@srv/k/" << false;
        // The version alone decides the mode; without a command there is no folder to take over,
        // so the default one stays.
        QTest::newRow("no uninstall command")
            << "2.00"
            << "" << m(InstallMode::Reinstall) << 200 << byDefault << false;
        // When the registered command names the running program, it acts as the uninstaller
        // whatever the version says, and the installed version stays 0.
        QTest::newRow("this program")
            << "2.00"
            << "\"@download/setup\"" << m(InstallMode::Uninstall) << 0 << "@download/" << true;
        QTest::newRow("this program, unquoted as older installers wrote it")
            << "1.00"
            << "@download/setup" << m(InstallMode::Uninstall) << 0 << "@download/" << true;
        // The paths are compared in cleaned form, but the folder is kept as it was registered,
        // with "./" in it.
        QTest::newRow("this program, path not clean")
            << "2.00"
            << "\"@download/./setup\"" << m(InstallMode::Uninstall) << 0 << "@download/./" << true;
        // File names differ by case on this platform, so the command names another program and the
        // row is an ordinary reinstallation.
        QTest::newRow("another case is another file here")
            << "2.00"
            << "\"@DOWNLOAD/setup\"" << m(InstallMode::Reinstall) << 200 << "@DOWNLOAD/" << false;
    }
    void detection()
    {
        QFETCH(QString, version);
        QFETCH(QString, command);
        QFETCH(int, mode);
        QFETCH(int, installed);
        QFETCH(QString, folder);
        QFETCH(bool, advances);
        // The placeholder is replaced in command and, further down, in folder, since the root is
        // known only once the kit exists.
        if (version != QLatin1String("-"))
            m_kit->install(version, command.replace(QLatin1Char('@'), m_kit->root));

        MyWizard wizard(m_kit->platform, m_kit->state);
        wizard.show();
        // Prepared as the wizard shows; nothing has moved on yet.
        QCOMPARE(int(m_kit->state.installMode), mode);
        QCOMPARE(m_kit->state.installedVersion, installed);
        QCOMPARE(m_kit->state.programFolder, folder.replace(QLatin1Char('@'), m_kit->root));
        QCOMPARE(m_kit->state.sourceFolder, m_kit->root + QLatin1String("download/"));
        // The licence page sets the source and program folders but leaves the data folder empty.
        QVERIFY(m_kit->state.dataFolder.isEmpty());
        QCOMPARE(wizard.currentId(), int(MyWizard::LicensePageId));

        // The uninstaller and a newer installed version skip the agreement.
        if (advances) {
            // The move comes from the event loop, so this check keeps processing events until the
            // page changes or the time runs out.
            QTRY_COMPARE(wizard.currentId(), int(MyWizard::ActionPageId));
        } else {
            // Nothing signals that a page will stay, so events are processed for a short while to
            // give an unwanted move the chance to happen.
            QTest::qWait(20);
            QCOMPARE(wizard.currentId(), int(MyWizard::LicensePageId));
        }
    }

    void nextFollowsTheTick()
    {
        MyWizard wizard(m_kit->platform, m_kit->state);
        wizard.show();
        // The click below needs a window that is laid out and on screen, or its position would not
        // match the box.
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCheckBox *agreed = licensePage(wizard)->form().agreed;
        QAbstractButton *next = wizard.button(QWizard::NextButton);
        QCOMPARE(agreed->text(),
            QStringLiteral("&Yes, I have read and agreed to the license agreement"));
        QVERIFY(!next->isEnabled());
        // The click goes near the left edge, where the box itself is. The widget can be wider than
        // its text, and a click in the empty part would not tick it.
        QTest::mouseClick(agreed, Qt::LeftButton, {}, QPoint(5, agreed->height() / 2));
        QVERIFY(agreed->isChecked());
        QVERIFY(next->isEnabled());
        agreed->setChecked(false);
        QVERIFY(!next->isEnabled());
        // Next must be enabled again first, because click() does nothing on a disabled button.
        agreed->setChecked(true);
        next->click();
        QCOMPARE(wizard.currentId(), int(MyWizard::ActionPageId));
    }

    void pictureAndTitles()
    {
        MyWizard wizard(m_kit->platform, m_kit->state);
        wizard.show();
        const LicensePageForm &form = licensePage(wizard)->form();
        const int scale = wizard.look().displayScale;
        // Multiplying before dividing keeps the whole-number rounding small: at scale 100, 92300 /
        // 427 gives 216 and 30000 / 427 gives 70. The fixed sizes below check the formula itself
        // at two scales.
        QCOMPARE(form.logo->pixmap().size(), QSize(923 * scale / 427, 300 * scale / 427));
        if (scale == 100)
            QCOMPARE(form.logo->pixmap().size(), QSize(216, 70));
        if (scale == 150)
            QCOMPARE(form.logo->pixmap().size(), QSize(324, 105));
        // An unset variable reads as 0 and skips the check, so the test also runs where no
        // particular scale was arranged.
        const int expected = qEnvironmentVariableIntValue("EXPECTED_SCALE");
        if (expected)
            QCOMPARE(scale, expected);
        QCOMPARE(form.title->text(), QStringLiteral("Kelvaro 2.00"));
        QVERIFY(form.title->font().bold() && form.title->font().italic());
        QVERIFY(form.title2->font().bold() && !form.title2->font().italic());
        QCOMPARE(form.license->lineWidth(), 2);
        QCOMPARE(form.license->midLineWidth(), 1);
    }

    // The licence in the system's language: German for any German-speaking country.
    void language()
    {
        QTranslator translator;
        // The loader shortens the name at its underscores until a file fits, so de_AT can end at
        // kelvo_install_de. The translator has to be installed before the wizard is built, as its
        // texts are fetched then.
        if (translator.load(
                QStringLiteral(":/translations/kelvo_install_") + QLocale::system().name()))
            QCoreApplication::installTranslator(&translator);
        // Whoever starts the test sets this along with the system's locale. The comparison below
        // stops the test if the two disagree; without the variable, a language other than German
        // is expected.
        const bool german = qgetenv("EXPECTED_LANGUAGE") == "de";
        QCOMPARE(QLocale::system().language() == QLocale::German, german);

        MyWizard wizard(m_kit->platform, m_kit->state);
        wizard.show();
        const LicensePageForm &form = licensePage(wizard)->form();
        const QString text = form.license->toPlainText();
        if (german) {
            QVERIFY(text.contains(QStringLiteral("Lizenzvereinbarung")));
            QVERIFY(text.contains(QStringLiteral("Lizenzen von Drittprodukten")));
            // The file's umlauts arrive as umlauts.
            QVERIFY(text.contains(QStringLiteral("gewährt")));
            QCOMPARE(form.agreed->text(),
                QStringLiteral("&Ja, ich habe die Lizenzvereinbarung gelesen und stimme zu"));
        } else {
            QVERIFY(text.contains(QStringLiteral("Terms and Conditions of the License")));
            QVERIFY(text.contains(QStringLiteral("Third Party Licenses")));
            QVERIFY(!text.contains(QStringLiteral("Lizenzvereinbarung")));
        }
        QVERIFY(text.contains(QStringLiteral("LGPL")) || text.contains(QStringLiteral("Lesser")));
        QCoreApplication::removeTranslator(&translator);
    }

    void linkOpensOutside()
    {
        UrlCatcher catcher;
        // Takes https links away from the desktop for the duration of the click, so no web browser
        // starts and the address can be compared.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        MyWizard wizard(m_kit->platform, m_kit->state);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QTextBrowser *browser = licensePage(wizard)->form().license;
        const QString before = browser->toHtml();

        // The third-party section lies further down.
        QString href;
        QPoint point;
        QVERIFY(showFirstLink(browser, &href, &point));
        // Only https is redirected to the catcher, so a link of another scheme would not be
        // recorded.
        QVERIFY(href.startsWith(QLatin1String("https://")));
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
        // Removed before the comparisons, which may leave the function, because the catcher lives
        // only as long as this test.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        QCOMPARE(catcher.opened, QList<QUrl> { QUrl(href) });
        // A text browser can follow links by itself; unchanged content shows that the licence
        // stayed in view while the address went outside.
        QCOMPARE(browser->toHtml(), before);
        QCOMPARE(wizard.currentId(), int(MyWizard::LicensePageId));
    }
};

// Widgets and mouse clicks need a full GUI application, which this macro creates. The generated
// code included below serves both classes with Q_OBJECT.
QTEST_MAIN(TestLicensePage)
#include "tst_licensepage.moc"
