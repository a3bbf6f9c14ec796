// What the update check reads from a description, how it ranks versions and how it names a
// download.

#include "padfile.h"

#include <QBuffer>
#include <QTest>
#include <QUrl>

// Three data-driven groups cover readPad, the version functions and downloadFileName. In each,
// unusable input has a fixed outcome: empty strings, the number 0 with "not newer", or the name
// "download".
class TestPadFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walk_data();
    void walk();
    void version_data();
    void version();
    void fileName_data();
    void fileName();
};

namespace {

// Wraps the two sections in a declaration and root element, in the order the rows rely on: program
// details first, web details second.
QByteArray pad(const QByteArray &programInfo, const QByteArray &webInfo)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>\n" + programInfo + "\n"
        + webInfo + "\n</XML_DIZ_INFO>\n";
}

const QByteArray version210 = "<Program_Info><Program_Name>Kelvaro</Program_Name>"
                              "<Program_Version>2.10</Program_Version></Program_Info>";
const QByteArray setupUrl = "<Web_Info><Download_URLs>"
                            "<Primary_Download_URL>https://host/setup</Primary_Download_URL>"
                            "</Download_URLs></Web_Info>";

} // namespace

void TestPadFile::walk_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");

    QTest::newRow("complete") << pad(version210, setupUrl) << "2.10"
                              << "https://host/setup";
    QTest::newRow("root name unchecked")
        << QByteArray("<Anything>" + version210 + setupUrl + "</Anything>") << "2.10"
        << "https://host/setup";
    QTest::newRow("other elements first")
        << QByteArray("<P><Company_Info><Company_Name>O</Company_Name></Company_Info>" + version210
               + "<Web_Info><Application_URLs/><Download_URLs><Other>x</Other>"
                 "<Primary_Download_URL>https://a/b</Primary_Download_URL>"
                 "</Download_URLs></Web_Info></P>")
        << "2.10"
        << "https://a/b";
    // The second Program_Info has no version, and entering it clears the 2.10 already found. The
    // URL after it is still read.
    QTest::newRow("a later Program_Info replaces the version") << QByteArray("<P>" + version210
        + "<Program_Info><Program_Name>x</Program_Name></Program_Info>" + setupUrl + "</P>")
                                                               << ""
                                                               << "https://host/setup";
    // The comment stops the search among the children of Program_Info only, so the version stays
    // empty while the sibling Web_Info is still visited.
    QTest::newRow("comment first in Program_Info ends its walk") << pad(
        "<Program_Info><!-- v --><Program_Version>3</Program_Version></Program_Info>", setupUrl)
                                                                 << ""
                                                                 << "https://host/setup";
    // Here the comment sits one level higher and stops the outer walk: the version read before it
    // is kept, the URL behind it is never reached.
    QTest::newRow("comment between the top elements ends the walk")
        << QByteArray("<P>" + version210 + "<!-- c -->" + setupUrl + "</P>") << "2.10"
        << "";
    // Only text that comes first in the element counts, so the 2.10 after the comment is ignored.
    QTest::newRow("version element's first child is a comment") << pad(
        "<Program_Info><Program_Version><!--x-->2.10</Program_Version></Program_Info>", setupUrl)
                                                                << ""
                                                                << "https://host/setup";
    QTest::newRow("empty version element")
        << pad("<Program_Info><Program_Version/></Program_Info>", setupUrl) << ""
        << "https://host/setup";
    // Both values must lie at their exact depth. The version is one level too deep here, and the
    // URL one level too high because Download_URLs is absent.
    QTest::newRow("nested deeper does not count")
        << pad("<Program_Info><X><Program_Version>9</Program_Version></X></Program_Info>",
               "<Web_Info><Primary_Download_URL>https://h/s</Primary_Download_URL></Web_Info>")
        << ""
        << "";
    QTest::newRow("tag names are case-sensitive")
        << pad("<program_info><Program_Version>9</Program_Version></program_info>", setupUrl) << ""
        << "https://host/setup";
    QTest::newRow("entities are expanded") << pad(version210,
        "<Web_Info><Download_URLs><Primary_Download_URL>https://h/s?a=1&amp;b=2"
        "</Primary_Download_URL></Download_URLs></Web_Info>")
                                           << "2.10"
                                           << "https://h/s?a=1&b=2";
    // The filler is 2 << 20 bytes, that is 2 MiB, and follows the wanted elements; size alone must
    // not make the description unreadable.
    QTest::newRow("large") << QByteArray(
        "<P>" + version210 + setupUrl + "<Filler>" + QByteArray(2 << 20, 'x') + "</Filler></P>")
                           << "2.10"
                           << "https://host/setup";
    QTest::newRow("not XML") << QByteArray("Program_Version=2.10\n") << ""
                             << "";
    // An error page served in place of the description must yield nothing, although it is markup
    // too.
    QTest::newRow("HTML page") << QByteArray("<!DOCTYPE html><html><head><title>Not found</title>"
                                             "</head><body><p>gone<br></body></html>")
                               << ""
                               << "";
    // The first 120 bytes end inside the opening Program_Version tag, one character before its
    // closing bracket, so neither value has been read.
    QTest::newRow("cut short") << pad(version210, setupUrl).left(120) << ""
                               << "";
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE P [\n<!ENTITY a0 \"lol\">\n";
    // Each entity repeats the one before it ten times, so a9 would expand to 10^9 copies of "lol",
    // about 3 billion characters, from a text of under a kilobyte or so.
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + QByteArray::number(i) + " \""
            + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    bomb += "]>\n<P><Program_Info><Program_Version>&a9;</Program_Version></Program_Info>" + setupUrl
        + "</P>";
    // The URL is expected empty as well, although it is plain text after the version: once the
    // expansion is refused, reading does not go on.
    QTest::newRow("entity bomb") << bomb << ""
                                 << "";
}

void TestPadFile::walk()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, version);
    QFETCH(QString, url);

    // QBuffer works on the byte array it is pointed at without copying it, so text has to outlive
    // the buffer. It must also be open for reading before readPad gets it.
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const PadInfo info = readPad(&buffer);
    QCOMPARE(info.version, version);
    QCOMPARE(info.url, url);
}

void TestPadFile::version_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<double>("number");
    // For refused text the number is 0, which is below 2.00 and therefore never newer.
    QTest::addColumn<bool>("newer"); // than "2.00"

    QTest::newRow("2.10") << "2.10" << 2.1 << true;
    QTest::newRow("3") << "3" << 3.0 << true;
    QTest::newRow("2.01") << "2.01" << 2.01 << true;
    QTest::newRow("equal") << "2.00" << 2.0 << false;
    // "2" and "2.00" are the same number, so the spelling alone does not announce an update.
    QTest::newRow("equal, written short") << "2" << 2.0 << false;
    QTest::newRow("older") << "1.95" << 1.95 << false;
    // A decimal, not a version of parts: 2.1 is 2.10.
    QTest::newRow("2.1") << "2.1" << 2.1 << true;
    QTest::newRow("2.09 is less than 2.1") << "2.09" << 2.09 << true;
    // General number parsers accept inf, nan and 1e9. Taken as numbers, inf and 1e9 would outrank
    // every real version, so only digits with an optional decimal part pass.
    QTest::newRow("inf") << "inf" << 0.0 << false;
    QTest::newRow("nan") << "nan" << 0.0 << false;
    QTest::newRow("exponent") << "1e9" << 0.0 << false;
    QTest::newRow("negative") << "-3" << 0.0 << false;
    QTest::newRow("leading blank") << " 3" << 0.0 << false;
    QTest::newRow("trailing dot") << "3." << 0.0 << false;
    QTest::newRow("parts") << "2.1.0" << 0.0 << false;
    QTest::newRow("comma") << "3,0" << 0.0 << false;
    // This is a digit three in another script; only the ASCII digits count.
    QTest::newRow("other digits") << QString::fromUtf8("٣") << 0.0 << false;
    QTest::newRow("words") << "latest" << 0.0 << false;
}

void TestPadFile::version()
{
    QFETCH(QString, announced);
    QFETCH(double, number);
    QFETCH(bool, newer);

    // QCOMPARE allows doubles a tiny relative tolerance, which shrinks to none when 0 is expected,
    // so refused text has to give exactly 0.
    QCOMPARE(versionNumber(announced), number);
    QCOMPARE(isNewerVersion(announced, QStringLiteral("2.00")), newer);
}

void TestPadFile::fileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("description") << "https://h/pad/kelvo.xml"
                                 << "kelvo.xml";
    // The query is not part of the name, so "?v=2" is dropped.
    QTest::newRow("installer") << "https://h/download/setup?v=2"
                               << "setup";
    // After the trailing slash the last segment is empty, which selects the fallback name.
    QTest::newRow("folder") << "https://h/download/"
                            << "download";
    QTest::newRow("no path") << "https://h"
                             << "download";
    // Decoded, the last segment reads "../../evil". Only what follows its final slash is kept, so
    // the name cannot lead out of the target folder.
    QTest::newRow("escaped dots stay in the segment") << "https://h/a/..%2F..%2Fevil"
                                                      << "evil";
    // The folder itself or its parent is no file to store into.
    QTest::newRow("parent segment") << "https://h/a/.."
                                    << "download";
    QTest::newRow("dot segment") << "https://h/a/."
                                 << "download";
}

void TestPadFile::fileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(downloadFileName(QUrl(url)), name);
}

QTEST_GUILESS_MAIN(TestPadFile)
#include "tst_padfile.moc"
