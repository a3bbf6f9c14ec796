// The scheme GUID handed from the Qt adapter to the Windows core.
#include "schemeguid.h"

#include <QTest>

// Each row gives a GUID as text and the same value split by hand into its four fields. The test
// parses the text, converts it and compares field by field, so a swapped or shifted field is named
// by the line that fails.
class TestSchemeGuid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsMatchTheGuidText_data();
    void fieldsMatchTheGuidText();
};

void TestSchemeGuid::fieldsMatchTheGuidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("data1");
    QTest::addColumn<quint16>("data2");
    QTest::addColumn<quint16>("data3");
    QTest::addColumn<QByteArray>("data4");

    // The first three groups are numbers, but the last two are bytes in written order:
    // 9685-ff5bb260df2e becomes 96 85 ff 5b b2 60 df 2e.
    QTest::newRow("balanced") << QStringLiteral("{381b4222-f694-41f0-9685-ff5bb260df2e}")
                              << quint32(0x381b4222) << quint16(0xf694) << quint16(0x41f0)
                              << QByteArray::fromHex("9685ff5bb260df2e");
    // The top bit is set in every field, so a narrowed or sign-extended copy shows.
    QTest::newRow("high bits") << QStringLiteral("{ffeeddcc-bbaa-9988-7766-554433221100}")
                               << quint32(0xffeeddcc) << quint16(0xbbaa) << quint16(0x9988)
                               << QByteArray::fromHex("7766554433221100");
}

void TestSchemeGuid::fieldsMatchTheGuidText()
{
    QFETCH(QString, text);
    QFETCH(quint32, data1);
    QFETCH(quint16, data2);
    QFETCH(quint16, data3);
    QFETCH(QByteArray, data4);

    const QUuid uuid(text);
    // QUuid is null for text it cannot parse, so a mistyped row stops here.
    QVERIFY(!uuid.isNull());
    const wincore::SchemeGuid guid = schemeGuidFromUuid(uuid);
    QCOMPARE(quint32(guid.data1), data1);
    QCOMPARE(quint16(guid.data2), data2);
    QCOMPARE(quint16(guid.data3), data3);
    // The length is passed because data4 may hold zero bytes; the second row ends in 00.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(guid.data4), sizeof guid.data4), data4);
}

QTEST_APPLESS_MAIN(TestSchemeGuid)
#include "tst_schemeguid.moc"
