/*
 * Puts prepared answers of the system in front of the engine and checks what it makes of them. For
 * folder access, a data row says what the fake will answer, which request the engine should pass
 * on and what it should return. For the PDF viewer, a row supplies a class value, a list of
 * program names and a desktop entry flag, and the engine has to decide from these. Each test puts
 * the address of its fake into the engine's system before the engine is built.
 */
#include "enginetestkit.h"
#include "fakeplatform.h"
#include "installengine.h"

#include <QTemporaryDir>
#include <QTest>

// What the engine asks of the desktop besides links: the data folder's access and whether a
// PDF viewer is known. The system's answers are faked; the decisions are the engine's.
class TestInstallerDesktop : public QObject
{
    Q_OBJECT

private:
    // These two are needed to build the engine; the tests here set nothing in them.
    FakeFolders m_folders;
    NoBlockTransfer m_transfer;

private Q_SLOTS:
    void grantFolderAccess_data()
    {
        // A marker is needed for the empty path because an empty column would be joined to the
        // base and name the fresh folder itself.
        QTest::addColumn<QString>("path"); // below a fresh folder; "-" is the empty path
        QTest::addColumn<bool>("contentsOnly");
        QTest::addColumn<bool>("systemSays");
        QTest::addColumn<QStringList>("asked"); // paths relative to the fresh folder
        QTest::addColumn<bool>("result");
        QTest::newRow("contents") << "data/" << true << true << QStringList { "data/ contents" }
                                  << true;
        // The path is passed on as given, with or without its final slash, and the second argument
        // alone decides between contents and the folder itself.
        QTest::newRow("the folder itself")
            << "data" << false << true << QStringList { "data itself" } << true;
        // The request is recorded although it fails, so the refusal comes from the system and not
        // from a check made before it.
        QTest::newRow("system refuses")
            << "data/" << true << false << QStringList { "data/ contents" } << false;
        // The system would say yes here. The engine still returns false and does not ask, which
        // the empty list proves.
        QTest::newRow("missing folder") << "missing/" << true << true << QStringList() << false;
        QTest::newRow("empty path") << "-" << true << true << QStringList() << false;
    }

    void grantFolderAccess()
    {
        QFETCH(QString, path);
        QFETCH(bool, contentsOnly);
        QFETCH(bool, systemSays);
        QTemporaryDir dir;
        QVERIFY(dir.isValid() && QDir(dir.path()).mkdir(QStringLiteral("data")));
        const QString base = dir.path() + u'/';
        // Declared before the engine, which works with its address, and therefore destroyed after
        // it.
        FakeFolderAccess access;
        access.fails = !systemSays;
        EngineSystem system = engineOn(m_folders, m_transfer);
        system.access = &access;
        InstallEngine engine(system);

        QTEST(engine.grantFolderAccess(
                  path == QLatin1String("-") ? QString() : base + path, contentsOnly),
            "result");
        QFETCH(QStringList, asked);
        // The expected requests get the folder of this run in front; an empty list stays empty.
        for (QString &entry : asked)
            entry.prepend(base);
        QCOMPARE(access.granted, asked);
    }

    void hasPdfViewer_data()
    {
        QTest::addColumn<QByteArray>("clsid"); // null: no value
        QTest::addColumn<QList<QByteArray>>("progIds");
        QTest::addColumn<bool>("desktopEntry");
        QTest::addColumn<bool>("viewer");

        // 38 characters: two braces around 36.
        const QByteArray clsid38 = "{CA8A9780-280D-11CF-A24D-444553540000}";
        const QList<QByteArray> none;
        QTest::newRow("nothing known") << QByteArray() << none << false << false;
        QTest::newRow("handler class") << clsid38 << none << false << true;
        // One trailing NUL is not counted, so 39 bytes are accepted here.
        QTest::newRow("handler class with its final NUL")
            << clsid38 + QByteArray(1, '\0') << none << false << true;
        // left(36) plus the brace makes 37 characters.
        QTest::newRow("one character short") << clsid38.left(36) + "}" << none << false << false;
        // With its NUL this value is 38 bytes long again. It is refused all the same, so the NUL
        // has to be dropped before the length is compared.
        QTest::newRow("short with a NUL")
            << clsid38.left(36) + "}" + QByteArray(1, '\0') << none << false << false;
        // The length of 38 is right, but the outer characters are not braces.
        QTest::newRow("no braces") << "(" + clsid38.mid(1, 36) + ")" << none << false << false;
        QTest::newRow("empty value") << QByteArray("") << none << false << false;
        // 4 + 32 = 36 characters. The rows below try 35 and 37, and a prefix in lower case.
        const QByteArray store = "AppX" + QByteArray(32, 'k');
        // The match is the second name in the list, so the search may not end at the first.
        QTest::newRow("store application")
            << QByteArray() << QList<QByteArray> { "AcroExch.Document.DC", store } << false << true;
        QTest::newRow("store name one short")
            << QByteArray() << QList<QByteArray> { store.left(35) } << false << false;
        QTest::newRow("store name one long")
            << QByteArray() << QList<QByteArray> { store + "k" } << false << false;
        QTest::newRow("not a store name")
            << QByteArray() << QList<QByteArray> { "appx" + QByteArray(32, 'k') } << false << false;
        // An unusable class value does not settle the question; the program names are still looked
        // at.
        QTest::newRow("short class, then a store application")
            << QByteArray("{x}") << QList<QByteArray> { store } << false << true;
        QTest::newRow("desktop entry") << QByteArray() << none << true << true;
    }

    void hasPdfViewer()
    {
        QFETCH(QByteArray, clsid);
        QFETCH(QList<QByteArray>, progIds);
        QFETCH(bool, desktopEntry);
        FakePdfAssociation pdf;
        pdf.clsid = clsid;
        pdf.progIds = progIds;
        pdf.desktopEntry = desktopEntry;
        EngineSystem system = engineOn(m_folders, m_transfer);
        system.pdf = &pdf;
        const InstallEngine engine(system);
        QTEST(engine.hasPdfViewer(), "viewer");
    }
};

// The tests show no widget, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestInstallerDesktop)
#include "tst_installer_desktop.moc"
