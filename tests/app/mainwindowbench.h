#pragma once

#include "dialogrunner.h"
#include "enginecontroller.h"
#include "fakedesktopshell.h"
#include "fakehostfacts.h"
#include "fakeplatform.h"
#include "iconprovider.h"
#include "kelvostate.h"
#include "mainwindow.h"
#include "platform.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>

#include <functional>
#include <memory>

// Answers the main window's dialogs as the test says (cancelled unless told) and records each
// call: "add", "edit <name> <level> <always>", "setup".
class ScriptedDialogs : public DialogRunner
{
public:
    std::function<bool(QString *name)> add;
    std::function<bool(int *level, bool *always)> edit;
    std::function<bool()> setupAnswer;
    QStringList calls;

    bool addApplication(QWidget *, QString *name) override
    {
        calls << QStringLiteral("add");
        return add && add(name);
    }
    bool editApplication(QWidget *, const QString &name, int *level, bool *always) override
    {
        calls << QStringLiteral("edit %1 %2 %3").arg(name).arg(*level).arg(*always);
        return edit && edit(level, always);
    }
    bool setup(QWidget *) override
    {
        calls << QStringLiteral("setup");
        return setupAnswer && setupAnswer();
    }
};

// The main window with its engine readable, its checks counted and its tray balloons recorded
// as "title|text|icon|milliseconds".
class ProbeWindow : public MainWindow
{
public:
    using MainWindow::engine;
    using MainWindow::exitConfirmed;
    using MainWindow::updates;

    explicit ProbeWindow(const MainWindowContext &context)
        : MainWindow(context)
    {
        engine().installEventFilter(this);
    }

    int checkTicks = 0;
    QStringList balloons;

protected:
    void showTrayMessage(const QString &title, const QString &text,
        QSystemTrayIcon::MessageIcon icon, int milliseconds) override
    {
        balloons << QStringLiteral("%1|%2|%3|%4").arg(title, text).arg(icon).arg(milliseconds);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &engine() && event->type() == QEvent::Timer
            && static_cast<QTimerEvent *>(event)->timerId() == engine().checkTimerId())
            ++checkTicks;
        return MainWindow::eventFilter(watched, event);
    }
};

template <typename Base, typename Fake>
Fake *adopt(std::unique_ptr<Base> &slot, std::unique_ptr<Fake> fake)
{
    Fake *raw = fake.get();
    slot = std::move(fake);
    return raw;
}

// Schemes the fake system has; Orange and Red share the third unless a test says otherwise.
const QString kGreen = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString kBlue = QStringLiteral("{22222222-2222-2222-2222-222222222222}");
const QString kRed = QStringLiteral("{33333333-3333-3333-3333-333333333333}");
const QString kGone = QStringLiteral("{99999999-9999-9999-9999-999999999999}");

// Counts the snapshots taken.
class CountingProcessList : public ProcessList
{
public:
    QList<ProcessInfo> processes;
    bool fails = false;
    mutable int asked = 0;
    bool snapshot(QList<ProcessInfo> *out) const override
    {
        ++asked;
        *out = fails ? QList<ProcessInfo>() : processes;
        return !fails;
    }
};

// One application line of an INI file: name, level, always.
struct IniApp
{
    QString name;
    int level = 0;
    bool always = true;
};

// A settings file in a temporary folder, a fake system and the window made on them.
class MainWindowBench
{
public:
    QTemporaryDir dir;
    Platform platform;
    FakeSchemeRegistry *schemes = nullptr;
    FakeHostFacts *host = nullptr;
    FakePowerSwitch *power = nullptr;
    CountingProcessList *processes = nullptr;
    FakeForegroundWindow *foreground = nullptr;
    FakeConsoleSession *session = nullptr;
    FakeRunningProgram *program = nullptr;
    FakeDesktopShell *shell = nullptr;
    // The schemes of Orange and Red in the file; empty: none.
    QString orangeScheme = kRed;
    QString redScheme = kRed;
    KelvoState state;
    std::unique_ptr<IconProvider> icons;
    ScriptedDialogs dialogs;
    // The dialogs the window runs when set; the scripted ones otherwise.
    DialogRunner *runner = nullptr;
    bool notificationArea = true;
    bool restoreThroughWindowState = false;
    QLocale systemLocale { QLocale::English, QLocale::UnitedStates };
    // Changes the update check's part of the context before the window is built.
    std::function<void(MainWindowContext &)> adjustContext;
    std::unique_ptr<ProbeWindow> window;

    MainWindowBench()
    {
        auto registry = std::make_unique<FakeSchemeRegistry>();
        schemes = registry.get();
        for (const QString &guid : { kGreen, kBlue, kRed })
            schemes->add(SchemeRoot::User, QUuid(guid).toString(QUuid::WithoutBraces),
                QStringLiteral("Scheme ") + guid.mid(1, 1));
        platform.schemes = std::move(registry);
        platform.resources = std::make_unique<FakeResourceStrings>();
        auto facts = std::make_unique<FakeHostFacts>();
        host = facts.get();
        platform.host = std::move(facts);
        power = adopt(platform.power, std::make_unique<FakePowerSwitch>());
        processes = adopt(platform.processes, std::make_unique<CountingProcessList>());
        foreground = adopt(platform.foreground, std::make_unique<FakeForegroundWindow>());
        session = adopt(platform.session, std::make_unique<FakeConsoleSession>());
        program = adopt(platform.program, std::make_unique<FakeRunningProgram>());
        program->path = dir.filePath(QStringLiteral("kelvo"));
        shell = adopt(platform.shell, std::make_unique<FakeDesktopShell>());
        // Something always runs, so a check never ends at an empty snapshot.
        run({});
        icons = std::make_unique<IconProvider>(QOperatingSystemVersion::Windows10, QIcon());
    }

    ~MainWindowBench()
    {
        window.reset();
        state.settings.reset();
    }

    QString path() const { return dir.filePath(QStringLiteral("kelvo.ini")); }
    QString dataFolder() const { return dir.path() + QLatin1Char('/'); }

    // The running processes: an init process and the named programs, pids from 100 on.
    void run(const QStringList &names)
    {
        processes->processes = { { 1, 0, QStringLiteral("init") }, { 2, 1, QStringLiteral("sh") } };
        qint64 pid = 100;
        for (const QString &name : names)
            processes->processes.append({ pid++, 1, name });
    }
    // Gives the foreground window to the first process of that name.
    void focus(const QString &name)
    {
        foreground->pid = 0;
        for (const ProcessInfo &process : processes->processes)
            if (process.programFile == name) {
                foreground->pid = process.pid;
                return;
            }
    }

    // One tick of the check timer, as Qt delivers it.
    void check()
    {
        QVERIFY2(window->engine().checking(), "no check timer runs");
        QTimerEvent tick(window->engine().checkTimerId());
        QCoreApplication::sendEvent(&window->engine(), &tick);
    }

    void writeControlFile(const QByteArray &text)
    {
        QFile file(dataFolder() + QStringLiteral("kelvo.ctl"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // A usable setup (Green, Blue, Red) with the given applications; greenScheme replaces
    // Green's GUID.
    void writeIni(const QList<IniApp> &apps, const QString &greenScheme = kGreen, int refresh = 60)
    {
        QByteArray ini = "[GUI]\nIcons=yes\nStyle=Modern\n\n[General]\nRefresh="
            + QByteArray::number(refresh) + "\n\n[Profiles]\n1\\uuid=" + greenScheme.toLatin1()
            + "\n2\\uuid=" + kBlue.toLatin1() + "\n3\\uuid=" + orangeScheme.toLatin1()
            + "\n4\\uuid=" + redScheme.toLatin1() + "\nsize=4\n";
        if (!apps.isEmpty()) {
            ini += "\n[Applications]\n";
            for (int i = 0; i < apps.size(); ++i) {
                const QByteArray n = QByteArray::number(i + 1);
                ini += n + "\\name=" + apps[i].name.toUtf8() + '\n' + n
                    + "\\mode=" + QByteArray::number(apps[i].level) + '\n' + n
                    + "\\always=" + (apps[i].always ? "true" : "false") + '\n';
            }
            ini += "size=" + QByteArray::number(apps.size()) + '\n';
        }
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini);
    }

    // Opens the settings and builds the window as the launch does, and shows it.
    ProbeWindow *open()
    {
        state.dataFolder = dataFolder();
        state.settings = SharedSettings::open(path());
        MainWindowContext context(state, platform, *icons, runner ? *runner : dialogs);
        context.notificationArea = [this] { return notificationArea; };
        context.restoreThroughWindowState = restoreThroughWindowState;
        context.systemLocale = [this] { return systemLocale; };
        if (adjustContext)
            adjustContext(context);
        window = std::make_unique<ProbeWindow>(context);
        window->setVisible(true);
        return window.get();
    }

    QTableWidget *table() const
    {
        return window->findChild<QTableWidget *>(QStringLiteral("appList"));
    }
    QPushButton *button(const char *name) const
    {
        return window->findChild<QPushButton *>(QLatin1String(name));
    }
    QAction *action(const char *name) const
    {
        return window->findChild<QAction *>(QLatin1String(name));
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < table()->rowCount(); ++row)
            names << table()->item(row, 0)->text();
        return names;
    }

    // The name of the one selected row; empty when nothing is selected.
    QString selectedName() const
    {
        const QList<QTableWidgetItem *> items = table()->selectedItems();
        return items.size() == 1 ? items.first()->text() : QString();
    }

    QLabel *cell(int row, int column) const
    {
        return qobject_cast<QLabel *>(table()->cellWidget(row, column));
    }

    // Which of the candidate pictures a cell shows; empty when none.
    QString pictureOf(int row, int column) const
    {
        const QLabel *label = cell(row, column);
        if (!label || label->pixmap().isNull())
            return QString();
        const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        const std::pair<IconId, const char *> candidates[]
            = { { IconId::StatusGreen, "green" }, { IconId::StatusBlue, "blue" },
                  { IconId::StatusOrange, "orange" }, { IconId::StatusRed, "red" },
                  { IconId::ModeAlways, "always" }, { IconId::ModeForeground, "foreground" } };
        for (const auto &[id, name] : candidates) {
            const QImage candidate
                = icons->icon(id)
                      .pixmap(QSize(64, 64))
                      .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32);
            if (candidate == shown)
                return QLatin1String(name);
        }
        return QStringLiteral("unknown");
    }

    // The file as another process would read it now.
    QVariant stored(const QString &key) const
    {
        state.settings->syncShared();
        return QSettings(path(), QSettings::IniFormat).value(key);
    }

    QStringList storedNames() const
    {
        state.settings->syncShared();
        QSettings file(path(), QSettings::IniFormat);
        QStringList names;
        const int n = file.beginReadArray(QStringLiteral("Applications"));
        for (int i = 0; i < n; ++i) {
            file.setArrayIndex(i);
            names << file.value(QStringLiteral("name")).toString();
        }
        file.endArray();
        return names;
    }

    bool storedHasApplications() const
    {
        state.settings->syncShared();
        return QSettings(path(), QSettings::IniFormat)
            .childGroups()
            .contains(QStringLiteral("Applications"));
    }
};

inline QList<IniApp> namedApps(const QStringList &names)
{
    QList<IniApp> apps;
    for (const QString &name : names)
        apps.append({ name, 0, true });
    return apps;
}
