// The update check where its library is not beside the program (this test has none beside it):
// the user is told why, nothing else happens, and the next check tries again.

#include "mainwindowbench.h"
#include "newmsgbox.h"
#include "showmessage.h"

#include <QApplication>
#include <QTimer>

class TestUpdateMissing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachCheckTellsTheUser();
};

void TestUpdateMissing::eachCheckTellsTheUser()
{
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/libkelvo_update.so"));
    QStringList shown;
    ScopedMessageAnswer answer([&shown](NewMsgBox *box) {
        shown << QStringLiteral("%1|%2").arg(int(box->icon())).arg(box->text());
        if (!box->informativeText().contains(QLatin1String("kelvo_update")))
            shown << QStringLiteral("reason missing: ") + box->informativeText();
        return int(QMessageBox::Ok);
    });
    MainWindowBench bench;
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<NewMsgBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        window->about();
    }
    const QString told
        = QStringLiteral("%1|The update check is not available.").arg(int(QMessageBox::Warning));
    QCOMPARE(shown, (QStringList { told, told }));
    QCOMPARE(window->updates->pending(), 0);
    QVERIFY(window->isVisible());
    QVERIFY(!window->exitConfirmed);
}

QTEST_MAIN(TestUpdateMissing)
#include "tst_updatemissing.moc"
