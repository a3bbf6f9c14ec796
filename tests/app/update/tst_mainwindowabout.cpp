// The About box: what it says and shows, which button does what, and the logo at each
// display scale.

#include "mainwindowbench.h"
#include "newmsgbox.h"

#include <QApplication>
#include <QStyle>
#include <QTcpServer>
#include <QTimer>
#include <QTranslator>

#include <functional>

namespace {

// Runs the About box and hands it, once it shows, to the test's hands.
void runAbout(ProbeWindow *window, const std::function<void(NewMsgBox *)> &hands)
{
    // The lambda captures this local by reference, which holds because about() returns only after
    // the box has closed. The zero timer is queued first and fires in the event loop that about()
    // runs for the box.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        // The cast gives null when no modal widget is up or it is of another type. Then seen stays
        // false and the check after about() fails the test.
        auto *box = qobject_cast<NewMsgBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        hands(box);
        // A failing QCOMPARE in hands returns from that lambda only and leaves the box open.
        // Closing it here lets about() return instead of hanging the run, and Cancel is the result
        // that starts no update check.
        if (box->isVisible())
            box->done(QMessageBox::Cancel);
    });
    window->about();
    // QVERIFY2 returns from runAbout alone, so the calling test still runs its remaining lines
    // after a failure here.
    QVERIFY2(seen, "no About box was shown");
}

// Renders both icons at one fixed size and in one pixel format, since QIcon has no equality
// operator and QImage counts differing formats as a difference.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each test function opens a fresh window on its own MainWindowBench and inspects the box through
// runAbout, so no settings or window state carry over between rows.
class TestMainWindowAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data();
    void texts();
    void buttonPictures_data();
    void buttonPictures();
    void closing_data();
    void closing();
    void logoSize();
};

void TestMainWindowAbout::texts_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("update");
    QTest::newRow("English") << false
                             << "Copyright © 2024 Ostrafen Engineering.\nAll rights reserved."
                             << "&Update";
    QTest::newRow("German") << true
                            << "Copyright © 2024 Ostrafen Engineering.\nAlle Rechte vorbehalten."
                            << "&Aktualisieren";
}

void TestMainWindowAbout::texts()
{
    QFETCH(bool, german);
    QFETCH(QString, informative);
    QFETCH(QString, update);

    QTranslator translator;
    // The translator goes in before the window is opened, so that the window and the box both take
    // their texts from it.
    if (german) {
        QVERIFY(translator.load(QStringLiteral(":/translations/kelvo_de")));
        QCoreApplication::installTranslator(&translator);
    }
    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    runAbout(window, [&](NewMsgBox *box) {
        QCOMPARE(box->parentWidget(), window);
        QVERIFY(!box->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(box->windowTitle(), QStringLiteral("Kelvaro"));
        QCOMPARE(box->text(), QStringLiteral("Kelvaro Version 2.00"));
        QCOMPARE(box->informativeText(), informative);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        // The roles are crossed: the Cancel button reads "OK" and merely closes, while the Ok
        // button carries the update label. Cancel as default makes Enter harmless.
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("OK"));
        QCOMPARE(box->button(QMessageBox::Ok)->text(), update);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
    });
    QCoreApplication::removeTranslator(&translator);
}

void TestMainWindowAbout::buttonPictures_data()
{
    QTest::addColumn<bool>("iconsOn");
    QTest::newRow("icons on") << true;
    QTest::newRow("icons off") << false;
}

void TestMainWindowAbout::buttonPictures()
{
    QFETCH(bool, iconsOn);

    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    bench.icons->setIconsInButtons(iconsOn);
    QPushButton plain;
    // A button that is never shown yields the style's own icon size, the measure for both buttons
    // whether or not they have pictures.
    const QSize styleIconSize = plain.iconSize();
    runAbout(window, [&](NewMsgBox *box) {
        QAbstractButton *close = box->button(QMessageBox::Cancel);
        QAbstractButton *update = box->button(QMessageBox::Ok);
        if (iconsOn) {
            QCOMPARE(pictureOf(close->icon()), pictureOf(bench.icons->icon(IconId::Ok)));
            QCOMPARE(pictureOf(update->icon()), pictureOf(bench.icons->icon(IconId::Update)));
        } else {
            QVERIFY(close->icon().isNull());
            QVERIFY(update->icon().isNull());
        }
        QCOMPARE(close->iconSize(), styleIconSize);
        QCOMPARE(update->iconSize(), styleIconSize);
    });
}

void TestMainWindowAbout::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("checks");
    QTest::newRow("Enter") << "enter" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("OK") << "ok" << false;
    QTest::newRow("Update") << "update" << true;
}

void TestMainWindowAbout::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, checks);

    // A check is seen as a connection to the update server.
    QTcpServer server;
    // With no port given the system picks a free one, which serverPort() then puts into the
    // description URL.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    MainWindowBench bench;
    bench.adjustContext = [&](MainWindowContext &context) {
        context.update.descriptionUrl
            = QStringLiteral("https://127.0.0.1:%1/pad/kelvo.xml").arg(server.serverPort());
    };
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    runAbout(window, [&](NewMsgBox *box) {
        if (how == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == "escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (how == "ok")
            box->button(QMessageBox::Cancel)->click();
        else
            box->button(QMessageBox::Ok)->click();
        QVERIFY(!box->isVisible());
    });
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // Rows that expect a check wait up to 5 seconds for the connection, the others only 300 ms,
    // because there the full wait is spent proving that nothing arrives.
    QCOMPARE(server.waitForNewConnection(checks ? 5000 : 300), checks);
    QCOMPARE(window->focusWidget(), static_cast<QWidget *>(bench.table()));
}

void TestMainWindowAbout::logoSize()
{
    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    // The scale follows the screen's logical resolution (QT_FONT_DPI in the test's runs).
    const int dpi = qRound(window->screen()->logicalDotsPerInch());
    const QHash<int, int> scaleOfDpi { { 96, 100 }, { 120, 125 }, { 144, 150 }, { 192, 200 } };
    // The widths are listed, not computed: 150 % of 230 would be 345, yet 346 is expected, and 200
    // % gives 461, not 460. The heights are exact multiples of 80.
    const QHash<int, QSize> logoOfScale { { 100, QSize(230, 80) }, { 125, QSize(288, 100) },
        { 150, QSize(346, 120) }, { 200, QSize(461, 160) } };
    // An unlisted resolution stops here by name; value() would otherwise return 0 and blur the
    // cause.
    QVERIFY2(scaleOfDpi.contains(dpi), qPrintable(QString::number(dpi)));
    QCOMPARE(window->displayScale(), scaleOfDpi.value(dpi));
    runAbout(window, [&](NewMsgBox *box) {
        QCOMPARE(box->iconPixmap().size(), logoOfScale.value(window->displayScale()));
        // The label is found by its object name inside the message box, to prove that the pixmap
        // on display has the same size as the one set.
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        QVERIFY(label);
        QCOMPARE(label->pixmap().size(), logoOfScale.value(window->displayScale()));
    });
}

QTEST_MAIN(TestMainWindowAbout)
#include "tst_mainwindowabout.moc"
