// The main window's form, start states, table and window handling, on the offscreen platform.

#include "mainwindowbench.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

// Drives the main window against settings files written for the purpose and checks what the user
// would see. Apart from the slot list, which is read from the meta object alone, the tests follow
// one path: a local MainWindowBench writes the file, open() builds the window from it, and then
// the widgets, tray actions and engine are compared. Bench options such as notificationArea have
// to be set before open(), because the start state depends on them. Qt Test runs a function with a
// _data() partner once per row. Much of the hiding and dialog opening happens only after open()
// returns, so those tests have to run the event loop before they compare.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formAndButtons();
    void slotsInOrder();
    void startStates_data();
    void startStates();
    void tableShowsTheFileSorted();
    void columnsAndTenRowsFit();
    void closeRule_data();
    void closeRule();
    void showEntryBringsTheWindowBack();
    void hiddenWindowLeavingMinimized_data();
    void hiddenWindowLeavingMinimized();
    void languageChangeRetranslatesTheButtons();
    void checkIntervalOfZeroDoesNotSpin();
};

void TestMainWindow::formAndButtons()
{
    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();

    // The pointer is a ProbeWindow, yet the meta object says MainWindow: the probe must not carry
    // a Q_OBJECT of its own, or its name would appear here.
    QCOMPARE(window->metaObject()->className(), "MainWindow");
    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Kelvaro"));
    // Qt ends the program after the last visible window with this attribute closes. closeRule()
    // relies on that for its rows that end.
    QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));

    auto *outer = window->findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
    QVERIFY(outer);
    // With this constraint the layout fixes the window to its size hint, so the user can't resize
    // it and the hint alone decides how much of the table is seen.
    QCOMPARE(outer->sizeConstraint(), QLayout::SetFixedSize);
    const int scale = window->displayScale();
    // The scale is a percentage and the product comes before the division: at 150 the spacing is
    // 18 * 150 / 100 = 27, while 150 / 100 first would give 18. At 125 the result 22.5 is cut to
    // 22.
    QCOMPARE(outer->spacing(), 18 * scale / 100);
    QCOMPARE(outer->contentsMargins(), QMargins(12, 12, 12, 12) * scale / 100);
    QCOMPARE(outer->itemAt(0)->widget(), bench.table());

    auto *column = window->findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_2"));
    QVERIFY(column);
    QCOMPARE(outer->itemAt(1)->layout(), column);
    QCOMPARE(column->spacing(), 6 * scale / 100);

    struct Expected
    {
        // A null name marks the place of the spacer; the loop then skips the button checks for
        // that position.
        const char *name;
        const char *text;
        bool autoDefault;
    };
    // Top to bottom; the spacer sits between Delete and Setup.
    const Expected expected[]
        = { { "editButton", "&Edit...", false }, { "addButton", "&Add...", true },
              { "deleteButton", "&Delete", false }, { nullptr, nullptr, false },
              { "setupButton", "&Setup...", false }, { "powerOptions", "&Power Options...", true },
              { "helpButton", "&Help", true }, { "exitButton", "E&xit", false } };
    // Checked before the loop because i also indexes expected[], which has eight elements. A
    // failed QCOMPARE leaves the function, so a longer column can't read past the array.
    QCOMPARE(column->count(), 8);
    for (int i = 0; i < column->count(); ++i) {
        if (!expected[i].name) {
            QVERIFY(column->itemAt(i)->spacerItem());
            // The spacer takes up the spare height, which keeps Edit, Add and Delete at the top
            // and pushes the other four buttons to the bottom.
            QCOMPARE(column->itemAt(i)->spacerItem()->sizePolicy().verticalPolicy(),
                QSizePolicy::Expanding);
            continue;
        }
        auto *button = qobject_cast<QPushButton *>(column->itemAt(i)->widget());
        QVERIFY(button);
        QCOMPARE(button->objectName(), QLatin1String(expected[i].name));
        QCOMPARE(button->text(), QLatin1String(expected[i].text));
        QCOMPARE(button->autoDefault(), expected[i].autoDefault);
        // Icons are on in the bench's file.
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), window->buttonIconSize());
        // All seven share one width.
        QCOMPARE(button->minimumWidth(), bench.button("editButton")->minimumWidth());
    }
}

void TestMainWindow::slotsInOrder()
{
    // Counting from methodOffset() leaves out the methods inherited from the base classes. The
    // meta object keeps slots in the order of their declaration, so moving one in the header
    // changes this list.
    const QMetaObject &meta = MainWindow::staticMetaObject;
    QStringList slotNames;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        // Anything that isn't a slot stops the test, an invokable method as well as a signal.
        if (meta.method(i).methodType() == QMetaMethod::Slot)
            slotNames << QString::fromLatin1(meta.method(i).methodSignature());
        else
            QFAIL("MainWindow declares no signals");
    }
    const QStringList expected = {
        "trayActivation(QSystemTrayIcon::ActivationReason)",
        "trayMessageClicked()",
        "clickedRed()",
        "clickedOrange()",
        "clickedBlue()",
        "showMainDlg()",
        "about()",
        "shutdown(QSessionManager&)",
        "downloadCompleted(QString)",
        "on_exitButton_clicked()",
        "on_editButton_clicked()",
        "on_addButton_clicked()",
        "on_deleteButton_clicked()",
        "on_setupButton_clicked()",
        "on_powerOptions_clicked()",
        "on_helpButton_clicked()",
    };
    // Signatures come in Qt's normalized form, where a const QString & parameter also reads
    // QString. The on_..._clicked() entries follow the pattern that
    // QMetaObject::connectSlotsByName() matches, and their middle parts are the seven object names
    // that formAndButtons() checks.
    QCOMPARE(slotNames, expected);
}

// The first three columns are the situation, the rest is what the window should look like once the
// event loop has run. Checks run only in the rows that have both an entry and an existing Green
// scheme.
void TestMainWindow::startStates_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("green");
    QTest::addColumn<bool>("notificationArea");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("showEnabled");
    QTest::addColumn<bool>("minimizeEnabled");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("checking");

    const QStringList none;
    const QStringList one = { QStringLiteral("game.exe") };
    QTest::newRow("list empty: shown")
        << none << kGreen << true << true << false << false << true << none << false;
    QTest::newRow("Green scheme gone: setup opens")
        << one << kGone << true << true << false << false << true
        << QStringList { QStringLiteral("setup") } << false;
    // A window in the notification area is hidden and minimized at once: it keeps the minimized
    // state while it isn't visible.
    QTest::newRow("normal: hidden, checking")
        << one << kGreen << true << false << true << true << false << none << true;
    // Qt counts a minimized window as visible, hence true for both. The tray actions are the same
    // as for the hidden window.
    QTest::newRow("normal without notification area: stays in the taskbar")
        << one << kGreen << false << true << true << true << false << none << true;
}

void TestMainWindow::startStates()
{
    QFETCH(QStringList, names);
    QFETCH(QString, green);
    QFETCH(bool, notificationArea);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);
    QFETCH(bool, showEnabled);
    QFETCH(bool, minimizeEnabled);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, checking);

    MainWindowBench bench;
    bench.notificationArea = notificationArea;
    bench.writeIni(namedApps(names), green);
    ProbeWindow *window = bench.open();
    // The setup opens over the shown window, not while it is being built.
    QVERIFY(bench.dialogs.calls.isEmpty());
    // Runs the event loop so that the delayed hiding or the setup can happen. The wait is a fixed
    // time because the rows without a dialog have no event to wait for.
    QTest::qWait(50);

    QCOMPARE(window->isVisible(), visible);
    QCOMPARE(window->isMinimized(), minimized);
    QCOMPARE(bench.action("showAction")->isEnabled(), showEnabled);
    QCOMPARE(bench.action("minimizeAction")->isEnabled(), minimizeEnabled);
    // Compares the whole record of calls, so an unexpected dialog fails a row just as a missing
    // one does.
    QCOMPARE(bench.dialogs.calls, dialogs);
    QCOMPARE(window->engine().checking(), checking);
}

void TestMainWindow::tableShowsTheFileSorted()
{
    MainWindowBench bench;
    // The names mix upper and lower case, and two differ in nothing else. The levels 7, 259 and -1
    // lie outside the valid range; 259 is 256 + 3, so a cut to eight bits would turn it into 3 and
    // show red.
    bench.writeIni({ { QStringLiteral("zoom.exe"), 3, true },
        { QStringLiteral("Chrome.exe"), 1, false }, { QStringLiteral("chrome.exe"), 2, true },
        { QStringLiteral("Blender.exe"), 7, false }, { QStringLiteral("mixer.exe"), 259, true },
        { QStringLiteral("Audacity.exe"), -1, true } });
    bench.open();
    QTableWidget *table = bench.table();

    QCOMPARE(table->columnCount(), 3);
    const QStringList headers
        = { QStringLiteral("Application"), QStringLiteral("Level"), QStringLiteral("Mode") };
    const Qt::Alignment alignments[] = { Qt::AlignLeft | Qt::AlignVCenter,
        Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter };
    for (int column = 0; column < 3; ++column) {
        QTableWidgetItem *header = table->horizontalHeaderItem(column);
        QCOMPARE(header->text(), headers[column]);
        // textAlignment() returns a plain int in some Qt versions, so it's converted before it can
        // be compared with the flags.
        QCOMPARE(Qt::Alignment(header->textAlignment()), alignments[column]);
    }
    QVERIFY(!table->horizontalHeader()->sectionsClickable());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Sorted by name in Qt's item order, which follows the user's locale.
    QStringList names = bench.rowNames();
    // Six rows mean that Chrome.exe and chrome.exe were kept as separate entries.
    QCOMPARE(names.size(), 6);
    for (int row = 1; row < table->rowCount(); ++row)
        QVERIFY2(!(*table->item(row, 0) < *table->item(row - 1, 0)), qPrintable(names.join(' ')));
    QCOMPARE(bench.selectedName(), names.constFirst());
    // The comparison is exact: without ItemIsEditable a double click can't rename the entry in
    // place.
    QCOMPARE(table->item(0, 0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    // Each row shows its own entry. Levels outside 1 to 3 show Green and read back as 0; the
    // file keeps them as they were.
    struct Shown
    {
        const char *level;
        int mode;
        const char *activation;
    };
    // Looked up by name rather than by row, since the locale decides the order of the rows. The
    // keys are case-sensitive, which keeps the two Chrome entries apart.
    const QHash<QString, Shown> expected = { { "zoom.exe", { "red", 3, "always" } },
        { "Chrome.exe", { "blue", 1, "foreground" } }, { "chrome.exe", { "orange", 2, "always" } },
        { "Blender.exe", { "green", 0, "foreground" } }, { "mixer.exe", { "green", 0, "always" } },
        { "Audacity.exe", { "green", 0, "always" } } };
    for (int row = 0; row < table->rowCount(); ++row) {
        const Shown shown = expected.value(names[row]);
        QCOMPARE(bench.pictureOf(row, 1), QLatin1String(shown.level));
        QCOMPARE(bench.cell(row, 1)->property("MODE").toInt(), shown.mode);
        QCOMPARE(bench.pictureOf(row, 2), QLatin1String(shown.activation));
        QCOMPARE(bench.cell(row, 2)->property("ALWAYS").toBool(),
            qstrcmp(shown.activation, "always") == 0);
        const int height = table->rowHeight(row);
        // The picture leaves 12 pixels of the row free but doesn't shrink below 16: a row of 40
        // gives 28, a row of 28 gives 16, and a row of 20 still gives 16.
        const int side = height >= 28 ? height - 12 : 16;
        QCOMPARE(bench.cell(row, 1)->pixmap().size(), QSize(side, side));
    }
    // The file counts from 1 in the order written, not in the sorted order of the table, so entry
    // 4 is Blender.exe with its level of 7.
    QCOMPARE(bench.stored(QStringLiteral("Applications/4/mode")).toInt(), 7);
}

void TestMainWindow::columnsAndTenRowsFit()
{
    MainWindowBench bench;
    QStringList names;
    // Twelve entries are more than the ten rows that must fit, and the long names put the width of
    // the first column to the test.
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("a-rather-long-program-name-%1.exe").arg(i);
    bench.writeIni(namedApps(names));
    bench.notificationArea = false;
    ProbeWindow *window = bench.open();
    // Without a notification area the window starts minimized but not hidden; it has to be
    // restored before its layout can be measured.
    window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTableWidget *table = bench.table();

    int columns = 0;
    for (int column = 0; column < 3; ++column)
        columns += table->columnWidth(column);
    // The viewport excludes the vertical scroll bar, which is always shown. Comparing the width of
    // the whole table would miss columns hidden behind that bar.
    QVERIFY2(table->viewport()->width() >= columns,
        qPrintable(QStringLiteral("%1 < %2").arg(table->viewport()->width()).arg(columns)));
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QVERIFY(table->viewport()->height() >= 10 * table->rowHeight(0));
    // "Level" and "Mode" fit their columns.
    const QFontMetrics metrics(window->font());
    QVERIFY(table->columnWidth(1) > metrics.horizontalAdvance(QStringLiteral("Level")));
    QVERIFY(table->columnWidth(2) > metrics.horizontalAdvance(QStringLiteral("Mode")));
}

// There is no column for the minimized state because it follows from ended: closeRule() expects a
// window that stays alive to be minimized, whether hidden or in the taskbar.
void TestMainWindow::closeRule_data()
{
    QTest::addColumn<bool>("escape"); // else a close request
    QTest::addColumn<bool>("notificationArea");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("ended");

    QTest::newRow("Escape hides") << true << true << false << false << false;
    QTest::newRow("close request hides") << false << true << false << false << false;
    QTest::newRow("Escape without notification area minimizes")
        << true << false << false << true << false;
    // A confirmed exit outweighs the notification area: the same close request that hid the window
    // two rows earlier now ends the program.
    QTest::newRow("close after confirmed exit ends") << false << true << true << false << true;
    QTest::newRow("Escape after confirmed exit ends") << true << true << true << false << true;
}

void TestMainWindow::closeRule()
{
    QFETCH(bool, escape);
    QFETCH(bool, notificationArea);
    QFETCH(bool, confirmed);
    QFETCH(bool, visible);
    QFETCH(bool, ended);

    MainWindowBench bench;
    bench.notificationArea = notificationArea;
    // With an empty list the window starts shown even when there is a notification area, so it can
    // be exposed and receive the key.
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->exitConfirmed = confirmed;

    // Inside the event loop, as in the program: a window that really closes ends the loop.
    QSignalSpy lastWindow(qApp, &QGuiApplication::lastWindowClosed);
    // A zero timer fires only once exec() is running. The captured locals stay valid because
    // exec() returns before the function does.
    QTimer::singleShot(0, window, [&] {
        if (escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // Not quit(): that asks the windows to close first, and this one declines.
    connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(0); });
    // Ends the loop in the rows where the window merely hides or minimizes. Where it really
    // closes, the loop ends sooner and this timer is destroyed with the function.
    giveUp.start(500);
    QApplication::exec();

    QCOMPARE(lastWindow.count(), ended ? 1 : 0);
    QCOMPARE(window->isVisible(), visible);
    QCOMPARE(window->isMinimized(), !ended);
    QCOMPARE(bench.action("showAction")->isEnabled(), !ended);
}

void TestMainWindow::showEntryBringsTheWindowBack()
{
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }));
    ProbeWindow *window = bench.open();
    // The window goes into the notification area only after the event loop has run, so this has to
    // poll.
    QTRY_VERIFY(!window->isVisible());

    bench.action("showAction")->trigger();
    // Showing is expected within trigger() itself, hence a plain check; the way back below is
    // polled.
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    QVERIFY(!bench.action("showAction")->isEnabled());
    QVERIFY(bench.action("minimizeAction")->isEnabled());

    bench.action("minimizeAction")->trigger();
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(bench.action("showAction")->isEnabled());
    QVERIFY(!bench.action("minimizeAction")->isEnabled());
}

void TestMainWindow::hiddenWindowLeavingMinimized_data()
{
    QTest::addColumn<bool>("restoreThroughWindowState");
    // Windows: a second start's restore request arrives as this state change.
    QTest::newRow("restore request") << true;
    // X11: the window system reports the withdrawn window as no longer minimized.
    QTest::newRow("withdrawn window") << false;
}

// Both rows make the same state change on a hidden window, and only the bench's flag tells them
// apart. The two platforms need opposite answers: treating each change as a restore would bring
// the window back on X11 as soon as it was withdrawn.
void TestMainWindow::hiddenWindowLeavingMinimized()
{
    QFETCH(bool, restoreThroughWindowState);
    MainWindowBench bench;
    bench.restoreThroughWindowState = restoreThroughWindowState;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }));
    ProbeWindow *window = bench.open();
    QTRY_VERIFY(!window->isVisible());

    window->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    // The Show entry must agree with the outcome: off once the window is back, still on while it's
    // hidden.
    QCOMPARE(window->isVisible(), restoreThroughWindowState);
    QCOMPARE(bench.action("showAction")->isEnabled(), !restoreThroughWindowState);
}

void TestMainWindow::languageChangeRetranslatesTheButtons()
{
    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/translations/kelvo_de")));
    QCoreApplication::installTranslator(&german);
    // Qt posts the language change to the windows, so the button texts are still the old ones
    // until the events are processed.
    QCoreApplication::processEvents();

    QCOMPARE(bench.button("editButton")->text(), QStringLiteral("&Bearbeiten..."));
    QCOMPARE(bench.button("exitButton")->text(), QStringLiteral("Bee&nden"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Kelvaro"));
    // The translator applies to the whole application and must not outlast this test, as other
    // tests compare English texts. If a comparison above fails, the destructor of german removes
    // it instead.
    QCoreApplication::removeTranslator(&german);
}

void TestMainWindow::checkIntervalOfZeroDoesNotSpin()
{
    MainWindowBench bench;
    // The last argument is the check interval. A Qt timer of zero fires on each pass of the event
    // loop, which would keep the processor busy.
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }), kGreen, 0);
    ProbeWindow *window = bench.open();
    QVERIFY(window->engine().checking());
    QTest::qWait(300);
    // The checks are on, yet none has come due within 300 ms, so the zero wasn't used as the
    // timer's interval.
    QCOMPARE(window->checkTicks, 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
