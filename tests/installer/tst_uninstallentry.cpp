/*
 * Checks how UninstallEntry writes, reads and removes a product's uninstall values, and how it
 * quotes and unquotes the command among them. The registry tests each fill a FakeUninstallRegistry
 * of their own, call one of the static functions, and look at the keys left or at the order of
 * writing. A list given to write() starts with the key name, followed by the values in the order
 * of kSix; read() returns six values without the key name, so a value's position shifts by one
 * between the two.
 */
#include "fakeuninstallregistry.h"
#include "uninstallentry.h"

#include <QTest>

namespace {

// The order matters: it is the order of writing and of the list that read() returns. The first
// three are mandatory and written even when empty; the last three are optional and skipped when
// empty or not given.
const QStringList kSix { QStringLiteral("DisplayName"), QStringLiteral("DisplayVersion"),
    QStringLiteral("UninstallString"), QStringLiteral("Publisher"), QStringLiteral("HelpLink"),
    QStringLiteral("URLInfoAbout") };

// Gives two bytes for each UTF-16 unit and no terminating NUL, so "2.00" becomes 8 bytes. Rows
// that need the NUL append it themselves.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

class TestUninstallEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrongLengthTouchesNothing_data()
    {
        // A valid list has four to seven strings: the key name and three to six values. 3 and 8
        // lie just outside that range.
        QTest::addColumn<int>("length");
        QTest::newRow("key name and two values") << 3;
        QTest::newRow("key name and seven values") << 8;
        QTest::newRow("nothing") << 0;
    }
    void wrongLengthTouchesNothing()
    {
        QFETCH(int, length);
        FakeUninstallRegistry registry;
        QStringList entry;
        for (int i = 0; i < length; ++i)
            entry.append(QStringLiteral("v%1").arg(i));
        QVERIFY(!UninstallEntry::write(registry, entry));
        // The length is checked before the key is created, so not even an empty key appears.
        QVERIFY(registry.keys.isEmpty());
    }

    void writtenValues_data()
    {
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<QStringList>("written");
        const QStringList three { QStringLiteral("DisplayName"), QStringLiteral("DisplayVersion"),
            QStringLiteral("UninstallString") };
        QTest::newRow("four strings: the mandatory three")
            << QStringList { "Kelvaro", "Kelvaro", "2.00", "\"/opt/k/setup\"" } << three;
        QTest::newRow("seven strings: all six")
            << QStringList { "Kelvaro", "Kelvaro", "2.00", "s", "Ostrafen", "h", "u" } << kSix;
        // Publisher and URLInfoAbout are empty here, so only "h" follows the mandatory three, as
        // HelpLink.
        QTest::newRow("empty optionals skipped") << QStringList { "Kelvaro", "Kelvaro", "2.00", "s",
            "", "h", "" } << three + QStringList { "HelpLink" };
        QTest::newRow("empty mandatory ones written")
            << QStringList { "Kelvaro", "", "", "" } << three;
    }
    void writtenValues()
    {
        QFETCH(QStringList, entry);
        QFETCH(QStringList, written);
        FakeUninstallRegistry registry;
        QVERIFY(UninstallEntry::write(registry, entry));
        QCOMPARE(registry.written, written);
        QStringList sorted = written;
        // The key lists its values by name while registry.written keeps the order of writing, so
        // the expected names are sorted for this comparison only.
        sorted.sort();
        QCOMPARE(registry.keys.value(entry.at(0)).keys(), sorted);
        // An empty mandatory value is an empty string, not a missing one.
        for (int i = 0; i < written.size(); ++i) {
            // Leads from a value's name back to its string in the entry. HelpLink has index 4 in
            // kSix, so its text is entry.at(5), one further because of the key name.
            const int position = int(kSix.indexOf(written.at(i)));
            QCOMPARE(registry.keys.value(entry.at(0)).value(written.at(i)),
                FakeUninstallRegistry::stored(entry.at(position + 1)));
        }
    }

    void otherValuesStay()
    {
        FakeUninstallRegistry registry;
        // Unlike the list for write(), this one holds only values; the key name is the argument
        // before it.
        registry.install(QStringLiteral("Kelvaro"),
            { "Kelvaro", "1.50", "C:\\old\\setup.exe", "Old Publisher", "old-help", "old-about" });
        registry.keys[QStringLiteral("Kelvaro")].insert(
            QStringLiteral("Comments"), FakeUninstallRegistry::stored(QStringLiteral("kept")));

        // The publisher is given but empty, and the last two are not given at all. In both cases
        // the old value stays instead of being cleared.
        QVERIFY(UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "new", "" }));
        const QStringList values = UninstallEntry::read(registry, QStringLiteral("Kelvaro"));
        QCOMPARE(values,
            QStringList({ "Kelvaro", "2.00", "new", "Old Publisher", "old-help", "old-about" }));
        QCOMPARE(registry.keys.value(QStringLiteral("Kelvaro")).value(QStringLiteral("Comments")),
            FakeUninstallRegistry::stored(QStringLiteral("kept")));
    }

    void stopsAtFirstFailure()
    {
        FakeUninstallRegistry registry;
        registry.failingValues.insert(QStringLiteral("DisplayVersion"));
        QVERIFY(!UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "s", "p" }));
        // Nothing after the failing value is tried, and what was written before it is not taken
        // back.
        QCOMPARE(registry.written, QStringList { "DisplayName" });

        FakeUninstallRegistry optional;
        optional.failingValues.insert(QStringLiteral("HelpLink"));
        QVERIFY(!UninstallEntry::write(optional, { "K", "K", "2.00", "s", "p", "h", "u" }));
        // HelpLink has index 4, so the four values before it are written and URLInfoAbout is never
        // reached.
        QCOMPARE(optional.written, kSix.mid(0, 4));
    }

    void unopenableParent()
    {
        FakeUninstallRegistry registry;
        registry.install(QStringLiteral("Kelvaro"), { "Kelvaro", "2.00", "s" });
        // Set after the key is installed, so the failures below come from the parent and not from
        // a missing key. For remove() that matters: a missing key counts as success.
        registry.parentOpens = false;
        QVERIFY(!UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "s" }));
        QVERIFY(UninstallEntry::read(registry, QStringLiteral("Kelvaro")).isEmpty());
        QVERIFY(!UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
    }

    void readStoredBytes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with its NUL")
            << utf16(QStringLiteral("2.00")) + QByteArray(2, '\0') << QStringLiteral("2.00");
        QTest::newRow("without a NUL") << utf16(QStringLiteral("2.00")) << QStringLiteral("2.00");
        // 9 bytes hold four whole characters and one spare byte, which must not turn into a fifth
        // character.
        QTest::newRow("odd last byte dropped")
            << utf16(QStringLiteral("2.00")) + QByteArray(1, 'x') << QStringLiteral("2.00");
        QTest::newRow("only a NUL") << QByteArray(2, '\0') << QString();
        QTest::newRow("zero length") << QByteArray() << QString();
        QTest::newRow("umlaut") << utf16(QStringLiteral("Müller")) << QStringLiteral("Müller");
        // The longest text that is read: 255 characters and the NUL take 512 bytes. One character
        // more makes 514 bytes, and the value then reads as empty rather than cut short.
        QTest::newRow("255 characters")
            << utf16(QString(255, u'x')) + QByteArray(2, '\0') << QString(255, u'x');
        QTest::newRow("256 characters")
            << utf16(QString(256, u'x')) + QByteArray(2, '\0') << QString();
    }
    void readStoredBytes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        FakeUninstallRegistry registry;
        // Put in as raw bytes, without stored(), so that odd lengths and missing NULs reach read()
        // unchanged.
        registry.keys[QStringLiteral("Kelvaro")].insert(QStringLiteral("UninstallString"), stored);
        const QStringList values = UninstallEntry::read(registry, QStringLiteral("Kelvaro"));
        QCOMPARE(values.size(), 6);
        QCOMPARE(values.at(2), expected);
        // The values the key lacks read as empty.
        QCOMPARE(values.at(3), QString());
    }

    void readNothing()
    {
        FakeUninstallRegistry registry;
        // A key with an empty name really exists here, so the empty result shows that read()
        // refuses the name itself.
        registry.install(QString(), { "x", "2.00", "s" });
        QVERIFY(UninstallEntry::read(registry, QString()).isEmpty());
        // A missing key gives an empty list, not six empty strings, so a caller can tell it from a
        // key without values.
        QVERIFY(UninstallEntry::read(registry, QStringLiteral("Kelvaro")).isEmpty());
    }

    void removeMissingKeySucceeds()
    {
        FakeUninstallRegistry registry;
        registry.install(QStringLiteral("Other"), { "Other" });
        QVERIFY(UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        registry.install(QStringLiteral("Kelvaro"), { "Kelvaro" });
        QVERIFY(UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        // Only the named key goes; its neighbour stays.
        QCOMPARE(registry.keys.keys(), QStringList { "Other" });
    }

    void command_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::newRow("quoted") << "\"D:\\My Tools\\setup.exe\""
                                << "D:\\My Tools\\setup.exe";
        QTest::newRow("unquoted, as older installers wrote it") << "D:\\My Tools\\setup.exe"
                                                                << "D:\\My Tools\\setup.exe";
        // One quote is taken from each end, so the inner pair remains.
        QTest::newRow("one pair only") << "\"\"/opt/setup\"\""
                                       << "\"/opt/setup\"";
        // A single character is both the first and the last one, but it is no pair, so it stays.
        QTest::newRow("a lone quote") << "\""
                                      << "\"";
        QTest::newRow("empty") << ""
                               << "";
    }
    void command()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        QCOMPARE(UninstallEntry::commandProgram(command), program);
    }

    void commandIsQuoted()
    {
        const QString path
            = QStringLiteral("C:\\Program Files (x86)\\Ostrafen Engineering\\kelvo\\setup.exe");
        QCOMPARE(
            UninstallEntry::uninstallCommand(path), QLatin1Char('"') + path + QLatin1Char('"'));
        // The two functions must undo each other, also for a path with blanks and parentheses.
        QCOMPARE(UninstallEntry::commandProgram(UninstallEntry::uninstallCommand(path)), path);
    }
};

QTEST_GUILESS_MAIN(TestUninstallEntry)
#include "tst_uninstallentry.moc"
