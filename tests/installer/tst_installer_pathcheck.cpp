/*
 * Table-driven checks of the path functions from pathcheck.h: whole Windows paths, whole POSIX
 * paths, dot components and single path components. A _data slot declares columns and adds rows,
 * and Qt Test then runs the slot of the same name without the suffix once per row. There QFETCH
 * reads the inputs by column name and QTEST compares the function's result with the expected
 * column. Rows share no state, so their order does not matter.
 */
#include "pathcheck.h"

#include <QTest>

// The folder field's path rule, as the action page asks it while typing and on leaving.
class TestInstallerPathCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two flags select one of three modes, and each mode has its own lambda. The lambdas
    // stream values in the order of the addColumn calls, so a new column has to be added to all
    // three.
    void isValidPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("backslashOnly");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("valid");

        // While typing: backslashes only, no network paths.
        const auto typing = [](const char *name, const QString &path, bool valid) {
            QTest::newRow(name) << path << true << false << valid;
        };
        typing("program files folder", "C:\\Program Files\\Tool", true);
        typing("forward slash", "C:/Program Files", false);
        typing("empty", "", true);
        typing("blanks only", "   ", true);
        typing("drive letter alone", "C", true);
        typing("lower-case drive", "d:\\x", true);
        typing("drive and colon alone", "C:", false);
        typing("no separator after colon", "C:x", false);
        typing("drive root", "C:\\", true);
        typing("network path refused", "\\\\server\\share", false);
        typing("two separators in a row", "C:\\a\\\\b", true);
        // A device name is refused once a separator closes its component or a dot ends it. At the
        // very end of the path con still passes, since it may yet grow into console.
        typing("device in the middle", "C:\\a\\con\\b", false);
        typing("device with dot in the middle", "C:\\a\\lpt1.\\x", false);
        typing("device being typed", "C:\\a\\con", true);
        typing("device with final dot", "C:\\a\\con.", false);
        typing("device with final backslash", "C:\\a\\con\\", false);
        typing("device upper case", "C:\\NUL\\", false);
        // One digit has to follow com, and nothing after it: com0 is a device, com10 and comx are
        // ordinary names.
        typing("com0 counts", "C:\\com0\\", false);
        typing("com10 is a name", "C:\\com10\\", true);
        typing("comx is a name", "C:\\comx\\", true);
        typing("console is a name", "C:\\console\\", true);
        typing("console input", "C:\\CONIN$\\", false);
        typing("console output with dot", "C:\\a\\conout$.", false);
        typing("clock", "C:\\Clock$\\x", false);
        // Superscript one and three count as device digits too, superscript four (U+2074) does
        // not.
        typing("com superscript one", QStringLiteral("C:\\COM\u00b9\\"), false);
        typing("lpt superscript three", QStringLiteral("C:\\lpt\u00b3.\\"), false);
        typing("lpt superscript four is a name", QStringLiteral("C:\\lpt\u2074\\"), true);
        typing("dots in a name", "C:\\my.app\\v1.2", true);
        // Blanks at either edge of an inner component are refused, but those at the end of the
        // whole path are trimmed before the check.
        typing("leading blank in a component", "C:\\ a\\b", false);
        typing("trailing blank in a component", "C:\\a \\b", false);
        typing("trailing blank of the path is trimmed", "C:\\a ", true);
        typing("question mark", "C:\\a\\b?c", false);
        typing("colon in a component", "C:\\a:b", false);
        typing("star", "C:\\a*", false);
        typing("pipe", "C:\\a|b", false);
        typing("quote", "C:\\\"a\"", false);
        typing("angle brackets", "C:\\<a>", false);
        typing("control character", QStringLiteral("C:\\a\tb"), false);
        typing("relative", "Program Files", false);
        typing("digit first", "1:\\a", false);
        // The drive prefix takes 3 characters, so 3 + 256 = 259 is the longest path accepted and 3
        // + 257 = 260 is refused.
        typing("259 characters", "C:\\" + QString(256, 'a'), true);
        typing("260 characters", "C:\\" + QString(257, 'a'), false);

        // Page validation: separators turned into '/', a final '/' appended.
        const auto leaving = [](const char *name, const QString &path, bool valid) {
            QTest::newRow(name) << path << false << false << valid;
        };
        leaving("page: normal folder", "C:/Program Files/Ostrafen Engineering/kelvo/", true);
        leaving("page: mixed separators", "C:\\Program Files/kelvo\\", true);
        // The appended slash closes the last component, so con is refused here although it passes
        // while being typed.
        leaving("page: device as last folder", "C:/a/con/", false);
        leaving("page: network not admitted", "//server/share/", false);
        leaving("page: single slash", "/", false);

        // Network paths admitted.
        const auto network = [](const char *name, const QString &path, bool valid) {
            QTest::newRow(name) << path << false << true << valid;
        };
        network("net: share", "\\\\server\\share\\kelvo", true);
        // A lone slash passes only in this mode; the page row above refuses it. With a name behind
        // it, two leading separators are required.
        network("net: single slash", "/", true);
        network("net: one leading slash", "/server/share", false);
        // Server and share names must not contain dots. The restriction ends with the third
        // component, so a.b/c.d passes below them.
        network("net: dot in server", "//server.example/share", false);
        network("net: dot in share", "//server/sh.are", false);
        network("net: dots further down", "//server/share/a.b/c.d", true);
        network("net: device as server", "//aux/share", false);
        // Network paths have their own limit: 2 + 2045 = 2047 characters pass, 2048 do not, while
        // a drive path ends at 259.
        network("net: 2047 characters", "//" + QString(2045, 'a'), true);
        network("net: 2048 characters", "//" + QString(2046, 'a'), false);
        network("net: drive paths still pass", "C:/a", true);
        network("net: no server", "\\\\", false);
        network("net: empty server name", "\\\\\\share", false);
    }

    void isValidPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, backslashOnly);
        QFETCH(bool, network);
        QTEST(::isValidWindowsPath(path, backslashOnly, network), "valid");
    }

    // The same rule for systems whose paths begin at one '/'.
    void isValidPosixPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("nativeOnly");
        QTest::addColumn<bool>("valid");
        const auto row = [](const char *name, const QString &path, bool valid) {
            // Every case becomes two rows with the same expected result, one per value of
            // nativeOnly, so the flag must not change any verdict in this table.
            QTest::newRow(name) << path << true << valid;
            QTest::newRow(qPrintable(QStringLiteral("page: ") + QLatin1String(name)))
                << path << false << valid;
        };
        row("empty", "", true);
        row("root", "/", true);
        row("program folder", "/opt/Ostrafen Engineering/kelvo/", true);
        row("being typed", "/opt/Ostr", true);
        row("backslash", "/opt\\kelvo", false);
        row("drive path", "C:/Tools", false);
        row("relative", "opt/kelvo", false);
        row("network", "//server/share", false);
        // A doubled separator is refused only at the start, where it would mean a network path.
        row("two separators further on", "/opt//kelvo", true);
        row("device name", "/opt/con/", false);
        row("question mark", "/opt/a?b/", false);
        row("leading blank in a component", "/opt/ a/", false);
        row("dots in names", "/opt/my.app/v1.2/", true);
        // The leading slash counts: 1 + 258 = 259 passes, 260 does not.
        row("259 characters", "/" + QString(258, 'a'), true);
        row("260 characters", "/" + QString(259, 'a'), false);
    }
    void isValidPosixPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, nativeOnly);
        // The leading :: is required, because inside the class the plain name finds this slot
        // instead of the function under test.
        QTEST(::isValidPosixPath(path, nativeOnly, false), "valid");
    }

    // Only a component that is exactly . or .. counts, with either separator around it. Names that
    // merely contain or begin with dots, such as ..kelvo, do not.
    void folderKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("dots");
        QTest::newRow("plain") << "/opt/kelvo/" << false;
        QTest::newRow("dot") << "/opt/./kelvo/" << true;
        QTest::newRow("dot dot") << "/opt/kelvo/../" << true;
        QTest::newRow("dot dot with backslashes") << "C:\\a\\..\\b" << true;
        QTest::newRow("dots inside names") << "/opt/..kelvo/a.b/" << false;
    }
    void folderKinds()
    {
        QFETCH(QString, path);
        QTEST(hasDotComponent(path), "dots");
    }

    void isValidPathPart_data()
    {
        QTest::addColumn<QString>("rest");
        QTest::addColumn<bool>("dots");
        QTest::addColumn<bool>("valid");

        // The check stops at the first separator, so con in second place goes unnoticed. To cover
        // a whole path it has to be called again for each component.
        QTest::newRow("only the first component counts") << "ok/con/x" << true << true;
        QTest::newRow("empty component") << "/a" << true << true;
        QTest::newRow("dot refused") << "a.b/c" << false << false;
        QTest::newRow("dot admitted") << "a.b/c" << true << true;
        // Without a separator behind it aux may be unfinished and passes; a final dot settles it
        // as a device name.
        QTest::newRow("last component aux") << "aux" << true << true;
        QTest::newRow("last component aux.") << "aux." << true << false;
        QTest::newRow("lpt9 before slash") << "LPT9/x" << true << false;
    }

    void isValidPathPart()
    {
        QFETCH(QString, rest);
        QFETCH(bool, dots);
        QTEST(::isValidPathPart(rest, dots), "valid");
    }
};

// No GUI application is created, as only strings are checked. The moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestInstallerPathCheck)
#include "tst_installer_pathcheck.moc"
