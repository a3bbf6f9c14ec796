// Termination signals reach the event loop as a Qt signal, and the old handlers come back.

#include "terminationsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalsArriveThroughTheEventLoop_data();
    void signalsArriveThroughTheEventLoop();
};

void TestTerminationSignals::signalsArriveThroughTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTerminationSignals::signalsArriveThroughTheEventLoop()
{
    QFETCH(int, signalNumber);
    // The handler before, so that a failure to restore it shows.
    const auto previous = std::signal(signalNumber, SIG_IGN);
    {
        TerminationSignals termination;
        QVERIFY(termination.isActive());
        QSignalSpy received(&termination, &TerminationSignals::received);
        QVERIFY(std::raise(signalNumber) == 0);
        // Nothing runs inside the handler itself.
        QCOMPARE(received.count(), 0);
        QVERIFY(received.wait(2000));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toInt(), signalNumber);
    }
    QVERIFY(std::signal(signalNumber, previous) == SIG_IGN);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
