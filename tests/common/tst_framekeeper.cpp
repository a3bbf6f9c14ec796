#include "framekeeper.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

// Run on an X server at a device pixel ratio of 1.5 (QT_SCALE_FACTOR, set by the test's
// environment): the offscreen platform composes its windows without the fault.
class TestFrameKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameLinesSurviveFractionalScale_data();
    void frameLinesSurviveFractionalScale();
};

void TestFrameKeeper::frameLinesSurviveFractionalScale_data()
{
    QTest::addColumn<int>("margin"); // odd and even offsets round differently
    QTest::addColumn<QSize>("size");
    QTest::newRow("odd offset") << 11 << QSize(301, 201);
    QTest::newRow("even offset") << 12 << QSize(300, 200);
    QTest::newRow("odd offset, even size") << 13 << QSize(302, 213);
}

// The bottom and right frame lines show, not the white of the cells or the grey of the scroll
// bar painted over them.
void TestFrameKeeper::frameLinesSurviveFractionalScale()
{
    QFETCH(int, margin);
    QFETCH(QSize, size);

    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(margin, margin, margin, margin);
    auto *table = new QTableWidget(3, 2, &window);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setFixedSize(size);
    keepFrameAboveChildren(table);
    layout->addWidget(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatioF(), 1.5);

    // The screen's picture: the backing store as painted, children over their parent, unlike
    // QWidget::grab, which paints each child clipped anew.
    // Only the cells repaint, as when a row is selected: the frame around them is not.
    table->viewport()->update();
    table->verticalScrollBar()->update();
    QTest::qWait(50);
    const QImage image = window.screen()->grabWindow(window.winId()).toImage();
    const QColor base = table->palette().color(QPalette::Base);
    const qreal ratio = image.devicePixelRatio();
    const QRect edge = table->geometry();
    const int left = int(edge.left() * ratio);
    const int top = int(edge.top() * ratio);
    const int right = qRound((edge.right() + 1) * ratio) - 1;
    const int bottom = qRound((edge.bottom() + 1) * ratio) - 1;
    // A line one logical pixel wide lands on one of the outermost two device pixels: one of
    // them must be darker than the cells' white.
    const auto framed = [&](int x, int y, int dx, int dy) {
        int darkest = 255;
        for (int step = 0; step < 2; ++step)
            darkest = std::min(darkest, image.pixelColor(x + step * dx, y + step * dy).lightness());
        return darkest < base.lightness() - 40;
    };
    const int middleX = left + (right - left) / 3;
    const int middleY = (top + bottom) / 2;
    QVERIFY2(framed(middleX, bottom, 0, -1), "bottom line missing");
    QVERIFY2(framed(right, middleY, -1, 0), "right line missing");
}

QTEST_MAIN(TestFrameKeeper)
#include "tst_framekeeper.moc"
