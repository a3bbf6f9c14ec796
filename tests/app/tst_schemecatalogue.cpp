/*
 * Checks how raw power scheme names become readable ones, how schemes are listed from a user and a
 * default registry place, and how four stored profile GUIDs are checked against that list. The
 * functions under test get fakes for the string resources and the registry. initTestCase() fills
 * m_resources once and the tests pass it on, one of them as a changed copy. The validation tests
 * go through setProfiles(), which resets the shared m_profiles before it is judged.
 */
#include "fakeplatform.h"
#include "schemecatalogue.h"

#include <QTest>
#include <QTranslator>

namespace {

// Has to equal what "%SystemRoot%\\system32\\powrprof.dll" gives once SystemRoot is expanded to
// C:\\Windows, because the fake keeps its strings under the full module path.
const QString kModule = QStringLiteral("C:\\Windows\\system32\\powrprof.dll");

// Stands in for the German catalogue's one entry this code asks for.
class GermanSuffix : public QTranslator
{
public:
    // A null string means "no translation here", so for other texts Qt goes on to the source text.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "winfuncs") == 0 && qstrcmp(source, "(recommended)") == 0)
            return QStringLiteral("(empfohlen)");
        return QString();
    }
    // A QTranslator without a loaded catalogue counts as empty; this one answers from code and has
    // to say that it has content.
    bool isEmpty() const override { return false; }
};

// Pads n to eight decimal digits and uses them as the first group: uuid(12) is
// {00000012-0000-...}, so the digits are read as hexadecimal. uuid(0) is the null GUID, and more
// than eight digits would not parse and give null as well.
QUuid uuid(int n)
{
    return QUuid(
        QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(n, 8, 10, QLatin1Char('0')));
}

// The key name as the registry tests use it, without braces; the "Braced" entry below covers the
// other spelling.
QString key(int n) { return uuid(n).toString(QUuid::WithoutBraces); }

} // namespace

class TestSchemeCatalogue : public QObject
{
    Q_OBJECT

private:
    FakeResourceStrings m_resources;
    ProfileTable m_profiles;

    // Clears the whole table first, names included, because m_profiles outlives a test row and
    // validateProfiles() fills in names. The list must not be longer than the table.
    void setProfiles(const QList<QUuid> &guids)
    {
        for (SchemeInfo &profile : m_profiles)
            profile = SchemeInfo();
        for (int i = 0; i < guids.size(); ++i)
            m_profiles[i].guid = guids[i];
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Resource strings are stored under positive numbers 14 and 15, while the references in
        // the rows mostly write -14 and -15.
        m_resources.environment.insert(QStringLiteral("SystemRoot"), QStringLiteral("C:\\Windows"));
        m_resources.modules[kModule].insert(14, QStringLiteral("Power saver"));
        m_resources.modules[kModule].insert(15, QStringLiteral("High performance (recommended)"));
    }

    void friendlyName_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << true << "Balanced"
                               << "Balanced";
        // The raw text would be a good name, so an empty result can come from the flag alone.
        QTest::newRow("unreadable") << false << "Balanced"
                                    << "";
        QTest::newRow("empty") << true << ""
                               << "";
        QTest::newRow("recommended cut") << true << "Balanced (recommended)"
                                         << "Balanced";
        // Everything from the first suffix on goes, so the second name "B" is lost too.
        QTest::newRow("cut at first occurrence") << true << "A (recommended) B (recommended)"
                                                 << "A";
        // The blank in front belongs to the suffix that is looked for; without it nothing is cut.
        QTest::newRow("no blank before suffix") << true << "Balanced(recommended)"
                                                << "Balanced(recommended)";
        QTest::newRow("suffix is case-sensitive") << true << "Balanced (Recommended)"
                                                  << "Balanced (Recommended)";
        QTest::newRow("up to first NUL") << true << QStringLiteral("Eco") + QChar(0) + "junk"
                                         << "Eco";
        // The form is "@module,number,fallback". Expansion gives kModule, -14 finds string 14, and
        // the fallback is not used.
        QTest::newRow("indirect resolved")
            << true << "@%SystemRoot%\\system32\\powrprof.dll,-14,Saver fallback"
            << "Power saver";
        QTest::newRow("indirect positive number")
            << true << "@%SystemRoot%\\system32\\powrprof.dll,14,Saver fallback"
            << "Power saver";
        // The suffix is cut after the lookup: string 15 is "High performance (recommended)".
        QTest::newRow("resolved string loses suffix")
            << true << "@%SystemRoot%\\system32\\powrprof.dll,-15,x"
            << "High performance";
        QTest::newRow("module missing")
            << true << "@%SystemRoot%\\system32\\gone.dll,-14,Saver fallback"
            << "Saver fallback";
        QTest::newRow("string missing") << true << "@%SystemRoot%\\system32\\powrprof.dll,-99,Other"
                                        << "Other";
        // "abc" names no string, so the text after the last comma is taken although the module
        // exists.
        QTest::newRow("number not numeric")
            << true << "@%SystemRoot%\\system32\\powrprof.dll,abc,Kept"
            << "Kept";
        // With a single comma there is no number to look up, yet the text after the comma still
        // serves as fallback.
        QTest::newRow("one comma") << true << "@gone.dll,Only after comma"
                                   << "Only after comma";
        // Without a comma there is no fallback to take, so the raw text stands, "@" included.
        QTest::newRow("no comma") << true << "@nothing here"
                                  << "@nothing here";
        // An empty fallback is a result in itself: the name is empty and not the raw reference.
        QTest::newRow("empty fallback") << true << "@gone.dll,-1,"
                                        << "";
        // This is -2^63, whose positive counterpart does not fit into a signed 64-bit number.
        // Dropping the sign must not overflow, and the row has to end at the fallback.
        QTest::newRow("smallest 64-bit number")
            << true << "@%SystemRoot%\\system32\\powrprof.dll,-9223372036854775808,Fallback"
            << "Fallback";
        // The last comma counts, not the third part: "a,b" gives "b".
        QTest::newRow("fallback after last comma") << true << "@gone.dll,-1,a,b"
                                                   << "b";
    }

    void friendlyName()
    {
        QFETCH(bool, readable);
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        FriendlyNameValue value;
        value.readable = readable;
        value.raw = raw;
        QCOMPARE(schemeFriendlyName(value, m_resources), expected);
    }

    void friendlyNameFallsBackWhenExpansionFails()
    {
        // A copy, so the other tests keep a working expansion. Module and string 14 are both
        // there, which leaves the failed expansion as the one reason for the fallback.
        FakeResourceStrings failing = m_resources;
        failing.expansionFails = true;
        FriendlyNameValue value { true, "@%SystemRoot%\\system32\\powrprof.dll,-14,Fallback" };
        QCOMPARE(schemeFriendlyName(value, failing), QStringLiteral("Fallback"));
    }

    void friendlyNameCutsTheTranslatedSuffix()
    {
        GermanSuffix german;
        // While this translator is installed the suffix looked for is "(empfohlen)", so the
        // English text keeps its own. Both names are taken and the translator removed before the
        // first QCOMPARE, which leaves the function on a mismatch.
        QCoreApplication::installTranslator(&german);
        const QString english = schemeFriendlyName({ true, "Balanced (recommended)" }, m_resources);
        const QString germanName
            = schemeFriendlyName({ true, "Ausbalanciert (empfohlen)" }, m_resources);
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(english, QStringLiteral("Balanced (recommended)"));
        QCOMPARE(germanName, QStringLiteral("Ausbalanciert"));
    }

    // The expected order is 1, 6, 2, 3: first the user schemes with a name, then those from the
    // defaults that are not listed yet.
    void enumerateListsEachSchemeOnceFirstPlaceWins()
    {
        FakeSchemeRegistry registry;
        registry.add(SchemeRoot::User, key(1), "Balanced (recommended)");
        // An empty name does not claim the GUID: scheme 2 is listed later, with its name from the
        // defaults, and so comes after scheme 6.
        registry.add(SchemeRoot::User, key(2), "");
        // Keys not named by exactly one GUID are no schemes and hide none.
        registry.add(SchemeRoot::User, "not-a-guid", "Odd one");
        registry.add(SchemeRoot::User, key(5) + "junk", "Trailing junk");
        registry.add(SchemeRoot::User, QUuid().toString(QUuid::WithoutBraces), "Null GUID");
        registry.add(SchemeRoot::User, uuid(6).toString(), "Braced");
        // Scheme 1 already has a name from the user place, so this one must not replace it or
        // appear a second time.
        registry.add(SchemeRoot::Default, key(1), "Balanced from defaults");
        registry.add(SchemeRoot::Default, key(2), "Named only in defaults");
        registry.add(SchemeRoot::Default, key(3), "@gone.dll,-1,Power saver");
        // Only the key name is set, so there is no readable friendly name and scheme 4 must be
        // left out.
        SchemeKey unreadable;
        unreadable.keyName = key(4);
        registry.roots[SchemeRoot::Default].keys.append(unreadable);

        const QList<SchemeInfo> list = enumeratePowerSchemes(registry, m_resources);

        // The size comes first: QCOMPARE returns on a mismatch, so the indexes below stay in
        // range.
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].guid, uuid(1));
        QCOMPARE(list[0].name, QStringLiteral("Balanced"));
        QCOMPARE(list[1].guid, uuid(6));
        QCOMPARE(list[1].name, QStringLiteral("Braced"));
        QCOMPARE(list[2].guid, uuid(2));
        QCOMPARE(list[2].name, QStringLiteral("Named only in defaults"));
        QCOMPARE(list[3].guid, uuid(3));
        QCOMPARE(list[3].name, QStringLiteral("Power saver"));
    }

    void enumerateSkipsPlacesThatCannotBeOpened()
    {
        FakeSchemeRegistry registry;
        registry.add(SchemeRoot::User, key(1), "Hidden");
        // The key is still in the fake, but its place cannot be opened; the default place has to
        // be read all the same.
        registry.roots[SchemeRoot::User].openable = false;
        registry.add(SchemeRoot::Default, key(2), "Visible");
        const QList<SchemeInfo> list = enumeratePowerSchemes(registry, m_resources);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].name, QStringLiteral("Visible"));
        QVERIFY(enumeratePowerSchemes(FakeSchemeRegistry(), m_resources).isEmpty());
    }

    void validate_data()
    {
        // The four entries are levels, green first and red last. A table is usable when, after
        // unknown GUIDs are cleared, entry 0 and at least one other entry are set.
        QTest::addColumn<QList<QUuid>>("stored");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QList<QUuid>>("kept");

        const QUuid none;
        QTest::newRow("green and red") << QList<QUuid> { uuid(1), none, none, uuid(3) } << true
                                       << QList<QUuid> { uuid(1), none, none, uuid(3) };
        QTest::newRow("green only") << QList<QUuid> { uuid(1), none, none, none } << false
                                    << QList<QUuid> { uuid(1), none, none, none };
        // GUID 9 is in neither place and is cleared. Scheme 2 stays, but without green the table
        // is not usable.
        QTest::newRow("green deleted") << QList<QUuid> { uuid(9), uuid(2), none, none } << false
                                       << QList<QUuid> { none, uuid(2), none, none };
        // Clearing GUID 9 leaves its level empty and does not move scheme 2 up; green plus one
        // other is still enough.
        QTest::newRow("other level deleted") << QList<QUuid> { uuid(1), uuid(9), uuid(2),
            none } << true << QList<QUuid> { uuid(1), none, uuid(2), none };
        QTest::newRow("only default place") << QList<QUuid> { uuid(1), uuid(4), none, none } << true
                                            << QList<QUuid> { uuid(1), uuid(4), none, none };
        QTest::newRow("scheme without name is gone") << QList<QUuid> { uuid(1), uuid(5), none,
            none } << false << QList<QUuid> { uuid(1), none, none, none };
        QTest::newRow("nothing") << QList<QUuid> { none, none, none, none } << false
                                 << QList<QUuid> { none, none, none, none };
    }

    void validate()
    {
        QFETCH(QList<QUuid>, stored);
        QFETCH(bool, usable);
        QFETCH(QList<QUuid>, kept);

        // Schemes 1 to 4 have names in one of the two places, 5 is hidden, and 9 from the rows is
        // deliberately absent.
        FakeSchemeRegistry registry;
        registry.add(SchemeRoot::User, key(1), "Balanced (recommended)");
        registry.add(SchemeRoot::User, key(2), "Fast");
        registry.add(SchemeRoot::User, key(3), "Fastest");
        registry.add(SchemeRoot::Default, key(4), "Only in defaults");
        // A key in the first place without a name hides the same key in the second.
        SchemeKey nameless;
        nameless.keyName = key(5);
        registry.roots[SchemeRoot::User].keys.append(nameless);
        registry.add(SchemeRoot::Default, key(5), "Shadowed");

        setProfiles(stored);
        QCOMPARE(validateProfiles(m_profiles, registry, m_resources), usable);
        for (int level = 0; level < 4; ++level) {
            QCOMPARE(m_profiles[level].guid, kept[level]);
            // A name has to be there exactly where a GUID was kept, so cleared levels must not
            // show an old name.
            QCOMPARE(m_profiles[level].name.isEmpty(), kept[level].isNull());
        }
        if (!kept[0].isNull() && kept[0] == uuid(1))
            QCOMPARE(m_profiles[0].name, QStringLiteral("Balanced"));
    }

    // The power service not up yet (or no bus): the user's choices must survive.
    void validateWhenTheSystemCannotTell_data()
    {
        QTest::addColumn<QList<QUuid>>("stored");
        QTest::addColumn<bool>("usable");
        const QUuid none;
        QTest::newRow("complete setup") << QList<QUuid> { uuid(1), none, none, uuid(3) } << true;
        QTest::newRow("green alone") << QList<QUuid> { uuid(1), none, none, none } << false;
        // The registry below holds scheme 1 only. If the system could tell, 8 and 9 would be
        // cleared; here they stay and count as set.
        QTest::newRow("unknown guids") << QList<QUuid> { uuid(8), uuid(9), none, none } << true;
    }

    void validateWhenTheSystemCannotTell()
    {
        QFETCH(QList<QUuid>, stored);
        QFETCH(bool, usable);
        FakeSchemeRegistry registry;
        registry.add(SchemeRoot::User, key(1), "Balanced");
        // Scheme 1 is present, yet the registry reports that it has no answer, so the listing at
        // the end must be empty while the stored GUIDs stay.
        registry.cannotTell = true;
        setProfiles(stored);
        QCOMPARE(validateProfiles(m_profiles, registry, m_resources), usable);
        for (int level = 0; level < 4; ++level)
            QCOMPARE(m_profiles[level].guid, stored[level]);
        QVERIFY(enumeratePowerSchemes(registry, m_resources).isEmpty());
    }
};

// Creates a QCoreApplication without a GUI, which installing the translator above needs.
QTEST_GUILESS_MAIN(TestSchemeCatalogue)
#include "tst_schemecatalogue.moc"
