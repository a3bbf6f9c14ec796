// The notification-area icon and its menu on the offscreen platform.

#include "mainwindowbench.h"
#include "newmsgbox.h"
#include "showmessage.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Gives nullptr while the window has no icon, which lateNotificationArea() relies on.
QSystemTrayIcon *trayOf(ProbeWindow *window) { return window->findChild<QSystemTrayIcon *>(); }

// The menu as the user reads it: entry texts, "-" for a separator.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    // The texts are taken raw, so an escaped ampersand stays doubled in the result.
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// A notification area that comes when the test says.
class LateArea : public NotificationArea
{
public:
    // Stays false even after appear(), so the window has to act on the callback and cannot get its
    // icon by asking again.
    bool ready() override { return false; }
    // Holds one callback; a second call replaces the first.
    void whenReady(std::function<void()> appeared) override { m_appeared = std::move(appeared); }
    // The callback is taken out before it runs, so a second appear() does nothing, and a callback
    // that registers anew is not wiped out afterwards.
    void appear()
    {
        if (m_appeared)
            std::exchange(m_appeared, {})();
    }
    bool watching() const { return bool(m_appeared); }

private:
    std::function<void()> m_appeared;
};

} // namespace

class TestMainWindowTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuEntries_data();
    void menuEntries();
    void picturePerLevel_data();
    void picturePerLevel();
    void clickShowsAndHidesTheWindow();
    void balloonClickOpensSetupOverTheWindow();
    void exitEntry_data();
    void exitEntry();
    void lateNotificationArea();
};

void TestMainWindowTray::menuEntries_data()
{
    QTest::addColumn<bool>("icons");
    QTest::newRow("icons on") << true;
    QTest::newRow("icons off") << false;
}

void TestMainWindowTray::menuEntries()
{
    QFETCH(bool, icons);
    MainWindowBench bench;
    const QString fast = QStringLiteral("{44444444-4444-4444-4444-444444444444}");
    // The scheme is added under its GUID without braces, while the bench's orangeScheme below
    // takes the form with braces.
    bench.schemes->add(SchemeRoot::User, QUuid(fast).toString(QUuid::WithoutBraces),
        QStringLiteral("Fast & Quiet"));
    bench.orangeScheme = fast;
    bench.redScheme = QString();
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }));
    if (!icons) {
        // The QSettings object writes its value to the file when it is destroyed at the end of
        // this block, so the window opened next reads it.
        QSettings file(bench.path(), QSettings::IniFormat);
        file.setValue(QStringLiteral("GUI/Icons"), QStringLiteral("no"));
    }
    ProbeWindow *window = bench.open();
    QSystemTrayIcon *tray = trayOf(window);
    QVERIFY(tray->isVisible());
    QVERIFY(tray->toolTip().isEmpty());
    QMenu *menu = tray->contextMenu();
    QVERIFY(menu);

    // Red has no scheme; the '&' of a scheme name is shown, not taken as a mnemonic.
    QCOMPARE(menuTexts(menu),
        (QStringList { "Red", "Fast && Quiet", "Scheme 2", "-", "Show", "Minimize", "-", "About...",
            "Exit" }));
    // Positions count the separators: 0 to 2 are the levels Red, Orange and Blue, 3 and 6 are
    // separators, 7 is About and 8 is Exit.
    const QList<QAction *> entries = menu->actions();
    QCOMPARE(entries[0], bench.action("redAction"));
    // Only Red, at 0, is disabled. Nothing is checked because no level has been forced, and level
    // entries carry no icon whether icons are on or off.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(entries[i]->isCheckable());
        QVERIFY(!entries[i]->isChecked());
        QCOMPARE(entries[i]->isEnabled(), i != 0);
        QVERIFY(entries[i]->icon().isNull());
    }
    QCOMPARE(entries[7]->icon().isNull(), !icons);
    QCOMPARE(entries[8]->icon().isNull(), !icons);
    if (icons)
        QCOMPARE(entries[8]->icon().cacheKey(), bench.icons->icon(IconId::Exit).cacheKey());

    // A disabled level entry cannot force its level.
    entries[0]->trigger();
    // A forced Red would show here as a level other than 0, the value for no forced level.
    QCOMPARE(window->engine().manualLevel(), PlanLevel(0));
}

void TestMainWindowTray::picturePerLevel_data()
{
    QTest::addColumn<QString>("entry"); // empty: none chosen
    QTest::addColumn<int>("picture");
    QTest::newRow("Green") << QString() << int(IconId::StatusGreen);
    QTest::newRow("Blue") << "blueAction" << int(IconId::StatusBlue);
    QTest::newRow("Orange") << "orangeAction" << int(IconId::StatusOrange);
    QTest::newRow("Red") << "redAction" << int(IconId::StatusRed);
}

void TestMainWindowTray::picturePerLevel()
{
    QFETCH(QString, entry);
    QFETCH(int, picture);
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }));
    ProbeWindow *window = bench.open();
    if (!entry.isEmpty())
        bench.action(qPrintable(entry))->trigger();
    // Copies of one QIcon share their cache key, while icons built separately differ even with the
    // same picture. Equal keys therefore mean the tray shows the very icon that the bench's set
    // hands out.
    QCOMPARE(trayOf(window)->icon().cacheKey(), bench.icons->icon(IconId(picture)).cacheKey());
}

void TestMainWindowTray::clickShowsAndHidesTheWindow()
{
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }));
    ProbeWindow *window = bench.open();
    // With a program in the list the window hides itself after the start, but only once events are
    // processed, hence the wait.
    QTRY_VERIFY(!window->isVisible());
    QSystemTrayIcon *tray = trayOf(window);

    // Only a single click counts.
    Q_EMIT tray->activated(QSystemTrayIcon::DoubleClick);
    Q_EMIT tray->activated(QSystemTrayIcon::Context);
    // Gives a show that was merely queued the chance to happen before the window is checked.
    QCoreApplication::processEvents();
    QVERIFY(!window->isVisible());

    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    QTRY_VERIFY(!window->isVisible());
}

void TestMainWindowTray::balloonClickOpensSetupOverTheWindow()
{
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }));
    ProbeWindow *window = bench.open();
    QTRY_VERIFY(!window->isVisible());
    bool shownFirst = false;
    bench.dialogs.setupAnswer = [&] {
        // Noted while the dialog is being asked for; a check after the click could not tell
        // whether the window came before the dialog or after it.
        shownFirst = window->isVisible();
        return false;
    };
    Q_EMIT trayOf(window)->messageClicked();
    QCOMPARE(bench.dialogs.calls, QStringList { QStringLiteral("setup") });
    QVERIFY(shownFirst);
}

void TestMainWindowTray::exitEntry_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Yes ends") << int(QMessageBox::Yes) << false << true;
    QTest::newRow("No keeps running") << int(QMessageBox::No) << false << false;
    // The normal state after a start: only the tray shows.
    QTest::newRow("Yes ends from the tray alone") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("No from the tray alone") << int(QMessageBox::No) << true << false;
}

void TestMainWindowTray::exitEntry()
{
    QFETCH(int, answer);
    QFETCH(bool, hidden);
    QFETCH(bool, ends);
    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    // With an empty list the window stays open after the start, so the rows that are not hidden
    // begin with a visible window.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (hidden)
        window->hide();
    // The list as it is now must reach the file, though nothing saved it yet.
    bench.state.apps.append({ QStringLiteral("new.exe"), 2, false });

    QString question;
    QString informative;
    // Answers the question in the user's place and keeps its texts, which are compared after the
    // event loop has ended. It must live until then.
    ScopedMessageAnswer reply([&](NewMsgBox *box) {
        question = box->text();
        informative = box->informativeText();
        return answer;
    });
    // The entry is triggered from inside the loop, because an exit requested before exec() starts
    // has no effect on it.
    QTimer::singleShot(0, window, [&] { bench.action("exitAction")->trigger(); });
    bool gaveUp = false;
    // After No nothing else ends the loop, so this timer does after 500 ms. gaveUp tells the two
    // endings apart: it stays false if Exit ended the loop first.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, qApp, [&] {
        gaveUp = true;
        QCoreApplication::exit(0);
    });
    giveUp.start(500);
    QApplication::exec();

    QCOMPARE(question, QStringLiteral("Do you want to exit this application?"));
    QCOMPARE(informative, QStringLiteral("Power plans will not be managed anymore."));
    // Exit itself ends the event loop, whether the window was shown or not.
    QCOMPARE(gaveUp, !ends);
    // After Yes the window is gone in both cases. After No it is as it was: visible if it was
    // shown, hidden if only the tray was there.
    QCOMPARE(window->isVisible(), !ends && !hidden);
    // Only Yes writes the list: new.exe is in the file then, while after No the file still holds
    // the empty list from the start.
    QCOMPARE(bench.storedNames(), ends ? QStringList { "new.exe" } : QStringList());
}

// A panel that starts after kelvo: no icon until it is there (Qt would decide for good that
// there is none), the window stays reachable in the taskbar meanwhile, and the icon then shows
// the level and the menu of the moment.
void TestMainWindowTray::lateNotificationArea()
{
    MainWindowBench bench;
    // The bench's platform takes ownership below; the raw pointer is kept so the test can call
    // appear() later.
    auto *area = new LateArea;
    bench.platform.notificationArea.reset(area);
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }));
    ProbeWindow *window = bench.open();
    QVERIFY(area->watching());
    QCOMPARE(trayOf(window), nullptr);
    window->showMinimized();
    // A hide that minimizing had queued would take effect here, and without an icon the user could
    // not get the window back.
    QCoreApplication::processEvents();
    QVERIFY(window->isVisible());
    // Red is forced while no icon exists, so the icon created later has to take its picture from
    // the current level, not from a change of level.
    bench.action("redAction")->trigger();

    area->appear();
    QSystemTrayIcon *tray = trayOf(window);
    QVERIFY(tray);
    QVERIFY(tray->isVisible());
    QCOMPARE(tray->objectName(), QStringLiteral("trayIcon"));
    QCOMPARE(tray->icon().cacheKey(), bench.icons->icon(IconId::StatusRed).cacheKey());
    QCOMPARE(tray->contextMenu(), window->findChild<QMenu *>(QStringLiteral("trayMenu")));
}

QTEST_MAIN(TestMainWindowTray)
#include "tst_mainwindowtray.moc"
