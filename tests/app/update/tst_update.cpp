// The update check through the real main window against a real HTTPS server on loopback: what
// the user is asked and told, what is fetched, what is started, and that nothing is left behind.

#include "download.h"
#include "mainwindowbench.h"
#include "newmsgbox.h"
#include "opensslinstallertrust.h"
#include "showmessage.h"
#include "xdgdesktopshell.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSslCertificate>
#include <QTimer>

#include <unistd.h>

namespace {

// The user's answers, and what each box said: "icon|text|informative".
class Answers
{
public:
    // Declared before m_scope, because members are built in this order and destroyed in reverse:
    // the list exists before the handler can run and is still there when the handler goes.
    QStringList shown;
    // The handler holds a pointer to this object, so an Answers has to stay where it was built,
    // and it must be alive before check() makes the program ask. Every box gets the same answer,
    // however many come.
    explicit Answers(int answer)
        : m_scope([this, answer](NewMsgBox *box) {
            // Both texts go in with one arg() call, so a "%3" inside the box's text would not be
            // taken for a place still to be filled. A Question, icon value 4, gives
            // "4|text|informative".
            shown << QStringLiteral("%1|%2|%3")
                         .arg(int(box->icon()))
                         .arg(box->text(), box->informativeText());
            return answer;
        })
    {
    }

private:
    ScopedMessageAnswer m_scope;
};

// Passes the arguments as a list with no shell between, so paths need no quoting. The result is
// false if the program does not start, runs longer than 30 s, crashes or exits with a code other
// than 0.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Builds a description offering the given version at the given URL. Both go in unescaped, so
// neither may contain "&" or "<". Program_Name follows Program_Info with nothing between them;
// descriptionRefused_data() puts a comment in that place.
QByteArray padText(const QString &version, const QString &url)
{
    return "<?xml version=\"1.0\"?>\n<XML_DIZ_INFO>\n<Program_Info>"
           "<Program_Name>Kelvaro</Program_Name><Program_Version>"
        + version.toUtf8()
        + "</Program_Version></Program_Info>\n<Web_Info><Download_URLs>"
          "<Primary_Download_URL>"
        + url.toUtf8() + "</Primary_Download_URL></Download_URLs></Web_Info>\n</XML_DIZ_INFO>\n";
}

const QString offerText = QStringLiteral("%1|A newer version of Kelvaro is available.|Do you want "
                                         "to download and install it?")
                              .arg(int(QMessageBox::Question));
// The expected box names the installed version, 2.00, which is what the versions in the data rows
// are measured against.
const QString upToDateText
    = QStringLiteral("%1|Kelvaro Version 2.00|Your installation is up-to-date.")
          .arg(int(QMessageBox::Information));

} // namespace

// One server and one set of keys last for the whole run, while init() empties the served folder
// before each test. A test serves its files, creates an Answers, then a bench, and calls check();
// after that it compares the boxes, the request log, the window and the temporary folder. The
// files and the Answers must come before check(), as the whole update check happens inside it.
class TestUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void installerStarts_data();
    void installerStarts();
    void offerDeclined();
    void upToDate_data();
    void upToDate();
    void descriptionRefused_data();
    void descriptionRefused();
    void installerRefused_data();
    void installerRefused();
    void otherFile_data();
    void otherFile();
    void tricklingTransferEnds_data();
    void tricklingTransferEnds();

private:
    // Takes a path below www, which is not necessarily the path in the URL: a test may store
    // pad/kelvo.xml and request it as status/500/pad/kelvo.xml.
    QString served(const QString &path) const { return m_fixture.filePath("www/" + path); }
    void serve(const QString &path, const QByteArray &content);
    // Writes the signature beside the file as path + ".sig", replacing an earlier one.
    void sign(const QString &path, const QString &key);
    // The usual installer: a script noting that it ran (and then filler, a comment), signed
    // by the publisher.
    void serveInstaller(const QString &path, const QByteArray &filler = QByteArray());
    // Needs the port that initTestCase() reads from the server. The host is the numeric address
    // because the certificate is issued for that address.
    QString httpsUrl(const QString &path) const
    {
        return QStringLiteral("https://127.0.0.1:%1/%2").arg(m_httpsPort).arg(path);
    }
    // The request lines the server logged since the last call.
    QStringList requests();
    // Opens the window on the fixture's server and trust, runs About and presses "&Update",
    // and waits until every transfer has ended.
    void check(MainWindowBench &bench, const QString &descriptionPath, bool trustServer = true);
    // Download folders left in the temporary folder.
    QStringList leftOver(const MainWindowBench &bench) const;

    // Holds the served files, the keys, the scripts and the download folders. Declared before
    // m_server, so the server object is destroyed first and the folder is removed after it.
    QTemporaryDir m_fixture;
    QProcess m_server;
    int m_httpsPort = 0;
    int m_httpPort = 0;
    // Server output not yet handed out by requests(), such as the start of a line whose end has
    // not arrived.
    QByteArray m_log;
    // Paths of two private keys: the program is given the public half of the first, so what the
    // second signs must be refused.
    QString m_publisherKey;
    QString m_otherKey;
    QByteArray m_publisherPublic;
    QString m_elevation;
    // A file whose mere existence means that the password was given; the elevation script polls
    // for it.
    QString m_password;
    // Written by the served installer when it runs, so its absence shows that nothing was started.
    QString m_marker;
    // Overall deadlines short enough for a test, or the program's.
    bool m_shortDeadlines = false;
};

void TestUpdate::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QDir(m_fixture.path()).mkpath("www/pad");
    QDir(m_fixture.path()).mkpath("www/download");
    QDir(m_fixture.path()).mkpath("tmp");
    // Every download folder lands here, where the test can see what is left.
    qputenv("TMPDIR", m_fixture.filePath("tmp").toLocal8Bit());

    const QString cert = m_fixture.filePath("server.crt");
    const QString key = m_fixture.filePath("server.key");
    // The certificate is self-signed, so check() can hand it to the program as its own authority.
    // The address has to be in subjectAltName for the host check to match, and -nodes leaves the
    // key unencrypted, so that nothing asks for a passphrase.
    QVERIFY(run("openssl",
        { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
            "subjectAltName=IP:127.0.0.1" }));
    m_publisherKey = m_fixture.filePath("publisher.key");
    m_otherKey = m_fixture.filePath("other.key");
    QVERIFY(run("openssl", { "genrsa", "-out", m_publisherKey, "2048" }));
    QVERIFY(run("openssl", { "ecparam", "-name", "prime256v1", "-genkey", "-out", m_otherKey }));
    QProcess pub;
    pub.start("openssl", { "pkey", "-in", m_publisherKey, "-pubout" });
    QVERIFY(pub.waitForFinished());
    // The PEM text, as check() gives it to OpenSslInstallerTrust; the prefix test catches an
    // openssl that ended without writing a key.
    m_publisherPublic = pub.readAllStandardOutput();
    QVERIFY(m_publisherPublic.startsWith("-----BEGIN PUBLIC KEY-----"));

    // Stands in for pkexec: notes that it was asked, waits (10 s at most) until the password
    // is given, then runs the program.
    m_marker = m_fixture.filePath("installer-ran");
    m_elevation = m_fixture.filePath("elevate");
    m_password = m_fixture.filePath("password-given");
    QFile elevation(m_elevation);
    QVERIFY(elevation.open(QIODevice::WriteOnly));
    // The first argument, the program to start, is noted before the wait, so a test can see the
    // request while the installer is still held back. After 200 rounds of 0.05 s the loop ends and
    // the program runs even without the password file.
    elevation.write("#!/bin/sh\necho \"$1\" > '" + m_fixture.filePath("elevated").toUtf8()
        + "'\ni=0\nwhile [ ! -e '" + m_password.toUtf8()
        + "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\nexec \"$@\"\n");
    // Closed before anyone runs it: Linux refuses to execute a file that is open for writing.
    elevation.close();
    QVERIFY(elevation.setPermissions(elevation.permissions() | QFile::ExeOwner));

    m_server.setProgram("/usr/bin/python3");
    m_server.setArguments(
        { QFINDTESTDATA("updateserver.py"), m_fixture.filePath("www"), cert, key });
    // Errors go straight to the test's own output, which leaves standard output to the port line
    // and the request log.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 10000);
    // The server's first line holds the HTTPS port and then the plain HTTP port, separated by a
    // space. Only this line is consumed here; what follows is left for requests().
    const QList<QByteArray> ports = m_server.readLine().trimmed().split(' ');
    QCOMPARE(ports.size(), 2);
    m_httpsPort = ports[0].toInt();
    m_httpPort = ports[1].toInt();
    // toInt() gives 0 for text that is not a number, so this also rejects a malformed line.
    QVERIFY(m_httpsPort > 0 && m_httpPort > 0);
}

void TestUpdate::cleanupTestCase()
{
    // Covers a server that never started or has already ended. Otherwise it gets 3 s to stop by
    // itself before it is killed.
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.closeWriteChannel();
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
}

// Runs before every data row as well as every plain test. The tmp folder is not emptied here, so a
// download folder left by one test shows up in leftOver() of the next.
void TestUpdate::init()
{
    m_shortDeadlines = false;
    QFile password(m_password);
    // Opening for writing creates the file, so by default the elevation script does not wait;
    // installerStarts() removes it again to hold the installer back.
    QVERIFY(password.open(QIODevice::WriteOnly));
    QFile::remove(m_marker);
    QFile::remove(m_fixture.filePath("elevated"));
    // Also drops signatures, so "no signature" in one row cannot be met by a file from another.
    // The two subfolders must be made again because serve() creates no folders.
    QDir(m_fixture.filePath("www")).removeRecursively();
    QDir(m_fixture.path()).mkpath("www/pad");
    QDir(m_fixture.path()).mkpath("www/download");
    // Discards request lines a previous test did not read, for example because it failed early.
    requests();
}

// The file is flushed and closed when the function returns, so sign() and the server see the whole
// content. A failed QVERIFY ends just this helper: the test is marked as failed but its next line
// still runs.
void TestUpdate::serve(const QString &path, const QByteArray &content)
{
    QFile file(served(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Signs the bytes as they are at this moment, so it has to follow serve(); a change made later
// leaves a signature that no longer fits.
void TestUpdate::sign(const QString &path, const QString &key)
{
    QVERIFY(run("openssl",
        { "dgst", "-sha256", "-sign", key, "-out", served(path) + ".sig", served(path) }));
}

void TestUpdate::serveInstaller(const QString &path, const QByteArray &filler)
{
    // The script exits before the filler, and the filler must hold no line break, or its rest
    // would no longer be part of the comment.
    serve(path,
        "#!/bin/sh\necho ran > '" + m_marker.toUtf8() + "'\nexit 0\n"
            + (filler.isEmpty() ? QByteArray() : "#" + filler + "\n"));
    sign(path, m_publisherKey);
}

QStringList TestUpdate::requests()
{
    m_log += m_server.readAllStandardOutput();
    // Hands out complete lines and keeps the rest. With "https GET /a\nhttps GE" in the buffer,
    // end is 13: the first line is returned and "https GE" waits for the next call. Without a line
    // break lastIndexOf() gives -1, end is 0 and the list is empty.
    const int end = m_log.lastIndexOf('\n') + 1;
    const QString lines = QString::fromUtf8(m_log.left(end));
    m_log.remove(0, end);
    return lines.split(u'\n', Qt::SkipEmptyParts);
}

void TestUpdate::check(MainWindowBench &bench, const QString &descriptionPath, bool trustServer)
{
    bench.platform.trust = std::make_unique<OpenSslInstallerTrust>(m_publisherPublic);
    // An ordinary user's start, through the elevation program, even for a root runner.
    bench.platform.shell = std::make_unique<XdgDesktopShell>(m_elevation, [] { return false; });
    const QString cert = m_fixture.filePath("server.crt");
    // This lambda refers to check()'s own parameters, so it is valid until check() returns; a
    // further start needs a bench of its own, as in installerStarts(). The inner ssl function
    // copies the certificate's path instead and does not depend on them.
    bench.adjustContext = [&](MainWindowContext &context) {
        context.update.descriptionUrl = httpsUrl(descriptionPath);
        if (trustServer) {
            context.update.ssl = [cert] {
                QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
                // Replaces the list of authorities rather than adding to it, so just the fixture's
                // certificate is accepted. Without trustServer this function is not set, and the
                // server's certificate is unknown to the program.
                ssl.setCaCertificates(QSslCertificate::fromPath(cert));
                return ssl;
            };
        }
        if (m_shortDeadlines) {
            // Bytes come more often than the inactivity timeout would notice.
            context.update.limits.timeoutMs = 1000;
            // With a byte every 0.2 s about five arrive within the 1000 ms above, so that timeout
            // stays quiet and these deadlines have to end the transfer: after 1.5 s for a small
            // file, 2.5 s at most for the installer.
            context.update.limits.smallFileDeadlineMs = 1500;
            context.update.limits.installerDeadlineMaxMs = 2500;
        }
    };
    bench.writeIni({});
    ProbeWindow *window = bench.open();
    // Kept in memory only: found in the file only if the program saved its settings.
    bench.state.apps.append({ QStringLiteral("unsaved.exe"), 1, true });
    // Queued before about(), which blocks in the box's own event loop; the click is delivered from
    // within that loop.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<NewMsgBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    window->about();
    // Runs the event loop until no transfer is pending, which also lets the server's log lines
    // reach QProcess for requests().
    QTRY_COMPARE_WITH_TIMEOUT(window->updates->pending(), 0, 20000);
    // The window closes from the event loop.
    QTest::qWait(50);
}

QStringList TestUpdate::leftOver(const MainWindowBench &bench) const
{
    // Hidden entries and plain files count too, so a stray file is noticed as well as a folder.
    // The bench's own folder is taken out of the list, since TMPDIR puts it here too.
    QStringList entries = QDir(m_fixture.filePath("tmp"))
                              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.removeAll(QFileInfo(bench.dir.path()).fileName());
    // The settings' private copy, which the program keeps while it runs.
    if (bench.state.settings)
        entries.removeAll(QFileInfo(bench.state.settings->fileName()).dir().dirName());
    return entries;
}

void TestUpdate::installerStarts_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("filler");
    // Both versions are newer than 2.00; "3" shows that a number without a second part is
    // accepted.
    QTest::newRow("2.10") << "2.10" << QByteArray();
    QTest::newRow("3") << "3" << QByteArray();
    // The server compresses for a client that accepts it; the program asks for every file as
    // stored, so a large installer is never unpacked in memory, and it still arrives whole.
    QTest::newRow("4 MiB, compressible") << "3" << QByteArray(4 << 20, 'x');
}

void TestUpdate::installerStarts()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, filler);
    serve("pad/kelvo.xml", padText(version, httpsUrl("download/setup")));
    serveInstaller("download/setup", filler);
    // The password is given only once the program has ended.
    QVERIFY(QFile::remove(m_password));
    Answers answers(QMessageBox::Yes);
    // Outlives the bench below, because the folder is examined after the program's end.
    QFileInfo folder;
    {
        MainWindowBench bench;
        check(bench, "pad/kelvo.xml");

        QCOMPARE(answers.shown, QStringList { offerText });
        QCOMPARE(requests(),
            QStringList({ "https GET /pad/kelvo.xml", "https GET /download/setup",
                "https GET /download/setup.sig" }));
        // Polled because the script is a separate process and may write its note a little later
        // than the window closes.
        QTRY_VERIFY(QFile::exists(m_fixture.filePath("elevated")));
        QVERIFY(bench.window->exitConfirmed);
        QVERIFY(!bench.window->isVisible());
        QCOMPARE(bench.storedNames(), QStringList { "unsaved.exe" });
        const QStringList left = leftOver(bench);
        // Must come before first(), which needs a list that is not empty; a failed QCOMPARE leaves
        // the function here.
        QCOMPARE(left.size(), 1);
        QVERIFY(left.first().startsWith("kelvaro-update-"));
        folder.setFile(m_fixture.filePath("tmp/" + left.first()));
    }
    // The bench is gone and the installer has still not run. This holds while the script's 10 s
    // have not passed, so nothing slow belongs between the start and this line.
    QVERIFY(!QFile::exists(m_marker));
    QFile password(m_password);
    // Creating the file releases the script, which looks for it every 0.05 s.
    QVERIFY(password.open(QIODevice::WriteOnly));
    QTRY_VERIFY(QFile::exists(m_marker));

    // The started installer keeps its folder: the installer and signature, closed to others.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(folder.permissions() & others, QFile::Permissions());
    QCOMPARE(QDir(folder.filePath()).entryList(QDir::Files), QStringList({ "setup", "setup.sig" }));
    QFile stored(folder.filePath() + "/setup");
    QFile original(served("download/setup"));
    QVERIFY(stored.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QVERIFY(stored.readAll() == original.readAll());

    // A start soon after leaves it (the installer may still be waiting); one later removes it.
    const auto startAgain = [&] {
        // Destroyed when the lambda returns, so each call is one complete start and end of the
        // program.
        MainWindowBench later;
        later.platform.shell = std::make_unique<XdgDesktopShell>(m_elevation);
        later.writeIni({});
        later.open();
        return leftOver(later);
    };
    // The folder is a few seconds old at this point and has to survive.
    QCOMPARE(startAgain(), QStringList { folder.fileName() });
    // Setting the folder's modification time back makes it look abandoned without a real wait; the
    // next start then has to remove it.
    QVERIFY(QProcess::execute("touch", { "-d", "2 hours ago", folder.filePath() }) == 0);
    QCOMPARE(startAgain(), QStringList());
}

void TestUpdate::offerDeclined()
{
    serve("pad/kelvo.xml", padText("2.10", httpsUrl("download/setup")));
    serveInstaller("download/setup");
    Answers answers(QMessageBox::No);
    MainWindowBench bench;
    check(bench, "pad/kelvo.xml");
    // Time for a request that should not come: a download begun despite the No would appear in the
    // log.
    QTest::qWait(300);

    QCOMPARE(answers.shown, QStringList { offerText });
    QCOMPARE(requests(), QStringList { "https GET /pad/kelvo.xml" });
    QVERIFY(bench.window->isVisible());
    QCOMPARE(leftOver(bench), QStringList());
}

void TestUpdate::upToDate_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("path"); // the description URL's path
    // An offer needs a version above the installed one, so equality counts as up to date.
    QTest::newRow("equal") << "2.00"
                           << "pad/kelvo.xml";
    QTest::newRow("older") << "1.95"
                           << "pad/kelvo.xml";
    // What was asked for at the description's URL is the description, whatever its name.
    QTest::newRow("description by another name") << "2.00"
                                                 << "pad/current";
}

void TestUpdate::upToDate()
{
    QFETCH(QString, version);
    QFETCH(QString, path);
    // The download URL is a usable one, so the version alone decides that nothing is offered.
    serve(path, padText(version, httpsUrl("download/setup")));
    Answers answers(QMessageBox::Close);
    MainWindowBench bench;
    check(bench, path);

    QCOMPARE(answers.shown, QStringList { upToDateText });
    QCOMPARE(requests(), QStringList { "https GET /" + path });
    QCOMPARE(leftOver(bench), QStringList());
}

void TestUpdate::descriptionRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("path"); // the description URL's path
    QTest::addColumn<bool>("trustServer");
    QTest::addColumn<QStringList>("expected"); // the requests
    // A well-formed offer of a newer version, so a row that uses it is refused for the reason in
    // its name and not for its content.
    const QByteArray newer = padText("2.10", "https://127.0.0.1:1/download/setup");
    const QStringList one { "https GET /pad/kelvo.xml" };

    QTest::newRow("not XML") << QByteArray("version=2.10\n") << "pad/kelvo.xml" << true << one;
    QTest::newRow("HTML page") << QByteArray("<!DOCTYPE html><html><body><p>Moved<br></body>"
                                             "</html>")
                               << "pad/kelvo.xml" << true << one;
    // Works on a copy, as later rows need newer unchanged. The result is still well-formed XML;
    // what differs is the first node inside Program_Info.
    QTest::newRow("comment first in Program_Info")
        << QByteArray(newer).replace("<Program_Info>", "<Program_Info><!-- -->") << "pad/kelvo.xml"
        << true << one;
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE P [\n<!ENTITY a0 \"lol\">\n";
    // Each entity repeats the one before it ten times: a0 is 3 characters, a1 is 30, and a9 would
    // be 3 * 10^9. A few hundred bytes would thus grow to about 3 GB if the parser expanded them.
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + QByteArray::number(i) + " \""
            + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    bomb += "]>\n<P><Program_Info><Program_Version>&a9;</Program_Version></Program_Info></P>";
    QTest::newRow("entity bomb") << bomb << "pad/kelvo.xml" << true << one;
    // Valid, and an offer but for its size.
    QByteArray big = newer;
    // The filler is 2 << 20, or 2097152, bytes inside an element of its own, so the document stays
    // well-formed.
    big.replace(
        "</XML_DIZ_INFO>", "<Filler>" + QByteArray(2 << 20, 'x') + "</Filler></XML_DIZ_INFO>");
    QTest::newRow("2 MiB") << big << "pad/kelvo.xml" << true << one;
    QTest::newRow("2 MiB, length not announced")
        << big << "unannounced/pad/kelvo.xml" << true
        << QStringList { "https GET /unannounced/pad/kelvo.xml" };
    QTest::newRow("status 500") << newer << "status/500/pad/kelvo.xml" << true
                                << QStringList { "https GET /status/500/pad/kelvo.xml" };
    QTest::newRow("redirect to plain http")
        << newer << "redirect-plain/pad/kelvo.xml" << true
        << QStringList { "https GET /redirect-plain/pad/kelvo.xml" };
    // No request is expected at all: the TLS handshake fails before a request line is sent.
    QTest::newRow("untrusted certificate") << newer << "pad/kelvo.xml" << false << QStringList();
    // Uses the real plain port, so the URL's scheme is what rules the offer out and not an
    // unreachable server.
    QTest::newRow("http download URL")
        << padText("2.10", QStringLiteral("http://127.0.0.1:%1/download/setup").arg(m_httpPort))
        << "pad/kelvo.xml" << true << one;
}

void TestUpdate::descriptionRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, path);
    QFETCH(bool, trustServer);
    QFETCH(QStringList, expected);
    // Stored under the plain path in every row; a prefix such as status/500/ appears in the
    // request alone.
    serve("pad/kelvo.xml", content);
    serveInstaller("download/setup");
    // Yes, so that an offer made by mistake would be carried on and leave traces in the checks
    // below.
    Answers answers(QMessageBox::Yes);
    MainWindowBench bench;
    check(bench, path, trustServer);
    QTest::qWait(200);

    QCOMPARE(answers.shown, QStringList());
    QCOMPARE(requests(), expected);
    QCOMPARE(leftOver(bench), QStringList());
    QVERIFY(bench.window->isVisible());
}

void TestUpdate::installerRefused_data()
{
    QTest::addColumn<QString>("path"); // the installer URL's path
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("expected"); // the requests after the description's
    // The signature is requested after the installer has arrived whole, so rows whose installer
    // transfer fails expect a single request.
    const QStringList both { "https GET /download/setup", "https GET /download/setup.sig" };
    QTest::newRow("signed by another key") << "download/setup"
                                           << "other key" << both;
    QTest::newRow("byte changed after signing") << "download/setup"
                                                << "flip" << both;
    QTest::newRow("no signature") << "download/setup"
                                  << "unsigned" << both;
    QTest::newRow("truncated") << "truncated/download/setup"
                               << "" << QStringList { "https GET /truncated/download/setup" };
    QTest::newRow("status 500") << "status/500/download/setup"
                                << "" << QStringList { "https GET /status/500/download/setup" };
    QTest::newRow("redirect to plain http")
        << "redirect-plain/download/setup"
        << "" << QStringList { "https GET /redirect-plain/download/setup" };
}

void TestUpdate::installerRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, damage);
    QFETCH(QStringList, expected);
    serve("pad/kelvo.xml", padText("2.10", httpsUrl(path)));
    // Every row starts from a correctly signed installer and then spoils one thing, so the refusal
    // can be traced to it.
    serveInstaller("download/setup");
    if (damage == "other key") {
        sign("download/setup", m_otherKey);
    } else if (damage == "flip") {
        QFile file(served("download/setup"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The script ends in "exit 0" and a line break, so the byte before the last is "0";
        // flipping its lowest bit makes it "1". Length and syntax stay good and the script would
        // still write the marker, which leaves the signature as the one thing that tells.
        bytes[bytes.size() - 2] = bytes[bytes.size() - 2] ^ 1;
        // readAll() has moved to the end; without going back, the bytes would be appended instead
        // of overwritten.
        file.seek(0);
        file.write(bytes);
    } else if (damage == "unsigned") {
        QFile::remove(served("download/setup.sig"));
    }
    Answers answers(QMessageBox::Yes);
    MainWindowBench bench;
    check(bench, "pad/kelvo.xml");
    QTest::qWait(200);

    // One box, the offer: a refused installer is dropped without a message.
    QCOMPARE(answers.shown, QStringList { offerText });
    QCOMPARE(requests(), QStringList { "https GET /pad/kelvo.xml" } + expected);
    QVERIFY(!QFile::exists(m_marker));
    QVERIFY(!bench.window->exitConfirmed);
    QVERIFY(bench.window->isVisible());
    QCOMPARE(leftOver(bench), QStringList());
}

void TestUpdate::otherFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("ZIP file") << "download/kelvo.zip";
    QTest::newRow("folder URL") << "download/";
    // An installer named like the description is no second description to offer from.
    QTest::newRow("named like the description") << "download/kelvo.xml";
}

void TestUpdate::otherFile()
{
    QFETCH(QString, path);
    serve("pad/kelvo.xml", padText("2.10", httpsUrl(path)));
    serve("download/kelvo.zip", "PK\x03\x04");
    // The folder URL finds a file named like the folder's default page.
    serve("download/index", "x");
    // This file offers itself. Were it read as a description, a second offer would appear in
    // answers.shown.
    serve("download/kelvo.xml", padText("2.10", httpsUrl("download/kelvo.xml")));
    Answers answers(QMessageBox::Yes);
    MainWindowBench bench;
    check(bench, "pad/kelvo.xml");

    QCOMPARE(answers.shown, QStringList { offerText });
    // No signature is requested, so the file is fetched but not treated as an installer.
    QCOMPARE(requests(), QStringList({ "https GET /pad/kelvo.xml", "https GET /" + path }));
    QVERIFY(!QFile::exists(m_marker));
    QVERIFY(bench.window->isVisible());
    QCOMPARE(leftOver(bench), QStringList());
}

void TestUpdate::tricklingTransferEnds_data()
{
    QTest::addColumn<QString>("descriptionPath");
    QTest::addColumn<QString>("installerPath");
    QTest::addColumn<QStringList>("shown");
    // The description does not arrive in time, so there is nothing to offer and no box.
    QTest::newRow("description") << "trickle/pad/kelvo.xml"
                                 << "download/setup" << QStringList();
    QTest::newRow("installer") << "pad/kelvo.xml"
                               << "trickle/download/setup" << QStringList { offerText };
}

// A server that sends a byte every 0.2 s: sent whole, either file would take minutes. The
// transfer ends at its deadline as any failed one does: nothing said, nothing started or kept.
void TestUpdate::tricklingTransferEnds()
{
    QFETCH(QString, descriptionPath);
    QFETCH(QString, installerPath);
    QFETCH(QStringList, shown);
    serve("pad/kelvo.xml", padText("2.10", httpsUrl(installerPath)));
    // The 1000 filler bytes alone would take 200 s at five bytes a second, far beyond the 2.5 s
    // deadline.
    serve("download/setup",
        "#!/bin/sh\necho ran > '" + m_marker.toUtf8() + "'\n#" + QByteArray(1000, 'x') + "\n");
    sign("download/setup", m_publisherKey);
    // Set after init() has cleared it and before check() reads it.
    m_shortDeadlines = true;
    Answers answers(QMessageBox::Yes);
    MainWindowBench bench;
    check(bench, descriptionPath);

    QCOMPARE(answers.shown, shown);
    // Comparing the last request shows where the run stopped: at the description in the first row,
    // at the installer in the second, with no signature requested after it.
    QCOMPARE(
        requests().last(), "https GET /" + (shown.isEmpty() ? descriptionPath : installerPath));
    QVERIFY(!QFile::exists(m_marker));
    QVERIFY(!bench.window->exitConfirmed);
    QVERIFY(bench.window->isVisible());
    QCOMPARE(leftOver(bench), QStringList());
}

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
