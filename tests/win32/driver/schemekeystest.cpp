// Scheme keys written to the Wine prefix's HKEY_LOCAL_MACHINE and read back through the core.
#include "schemekeys.h"
#include "modulestrings.h"
#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

#include <vector>

using namespace wincore;

namespace {

// Parent of both scheme roots, so deleting this one tree removes the user's schemes and the
// Default ones together.
const wchar_t *const kPowerUser = L"SYSTEM\\CurrentControlSet\\Control\\Power\\User";

// Pads n with zeros to 12 digits, so sorting by name is sorting by number: 3 ends in 000000000003.
// The 36 characters and the NUL fit the 40 of the buffer.
std::wstring guidKey(int n)
{
    wchar_t name[40];
    std::swprintf(name, 40, L"1a1a1a1a-0000-4000-8000-%012d", n);
    return name;
}

// The form is an at sign, the module path, a comma and the negated string number. The environment
// variable stays unexpanded here, since the listing has to return the text as it was stored.
const std::wstring kIndirect = L"@%KELVOTEST_DIR%\\kelvotest.dll,-101,Fallback text";
const std::wstring kMissingModule = L"@%KELVOTEST_DIR%\\nosuchmodule.dll,-101,Missing module text";
// With its NUL this takes 256 characters of 2 bytes, 512 in all: the longest terminated name that
// still fits the reader's buffer.
const std::wstring k255(255, L'x');
// One character more makes 257 with the NUL, or 514 bytes, which is 2 too many.
const std::wstring k256(256, L'y');
// Registry writes that leave out a NUL directly behind the data add it (as Windows does), so
// the character behind the 512 bytes must not be a NUL.
const std::wstring k257(257, L'z');

// Writes a REG_SZ of exactly byteCount bytes from data (which need not hold a final NUL).
void createScheme(
    SchemeRootKey root, const std::wstring &keyName, const wchar_t *data, DWORD byteCount)
{
    const std::wstring path = std::wstring(schemeRootPath(root)) + L'\\' + keyName;
    HKEY key = nullptr;
    REQUIRE(RegCreateKeyExW(
                HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)
            == ERROR_SUCCESS,
        "cannot create a scheme key in the Wine prefix");
    // Null data leaves the key without any FriendlyName value, which is a different case from an
    // empty name.
    if (data) {
        const LONG set = RegSetValueExW(
            key, L"FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE *>(data), byteCount);
        // The key is closed before the result is checked, because a failed REQUIRE leaves the
        // function and would keep the handle open.
        RegCloseKey(key);
        REQUIRE(set == ERROR_SUCCESS, "cannot write FriendlyName");
    } else {
        RegCloseKey(key);
    }
}

// Stores a name in the usual way, with its NUL counted: the 14 characters of "Kelvo Balanced"
// become 30 bytes.
void createScheme(SchemeRootKey root, const std::wstring &keyName, const std::wstring &name)
{
    createScheme(
        root, keyName, name.c_str(), static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
}

// One key as the listing should return it. Where readable is false, raw is expected to be empty.
struct Expected
{
    std::wstring keyName;
    bool readable;
    std::wstring raw;
};

// Compares entry by entry at the same index, so the expected list must be given in the registry's
// order, by key name.
void checkListing(SchemeRootKey root, const std::vector<Expected> &expected)
{
    std::vector<SchemeKeyEntry> keys;
    REQUIRE(listSchemeKeys(root, &keys), "the root key exists and must open");
    // Different lengths end the comparison here, as the loop would otherwise index past the end of
    // the expected list.
    if (!CHECK_EQ(keys.size(), expected.size()))
        return;
    for (size_t i = 0; i < keys.size(); ++i) {
        CHECK_EQ(keys[i].keyName, expected[i].keyName);
        CHECK_EQ(keys[i].friendlyName.readable, expected[i].readable);
        CHECK_EQ(keys[i].friendlyName.raw, expected[i].raw);
    }
}

// The keys exist from the first case that needs them on; the tree is rebuilt on every run.
void ensureSchemes()
{
    // Set once per process, and it does not notice a tree deleted later. A case that deletes the
    // tree after this has run leaves the following cases without their keys.
    static bool created = false;
    if (created)
        return;
    // Clears what an earlier run left in the prefix. The result is ignored because the tree may
    // not exist yet.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kPowerUser);
    // Created out of order: the listing shows the registry's order, not ours.
    createScheme(SchemeRootKey::User, guidKey(5), k255);
    createScheme(SchemeRootKey::User, guidKey(1), L"Kelvo Balanced");
    createScheme(SchemeRootKey::User, guidKey(3), kMissingModule);
    createScheme(SchemeRootKey::User, guidKey(2), kIndirect);
    createScheme(SchemeRootKey::User, guidKey(4), k256);
    // 512 bytes without a final NUL: exactly the reader's buffer.
    createScheme(SchemeRootKey::User, guidKey(6), k257.c_str(), 512);
    // The key alone, with no value in it.
    createScheme(SchemeRootKey::User, guidKey(7), nullptr, 0);
    // sizeof counts both NULs: 7 + 1 + 6 + 1 characters, or 30 bytes. The hidden part is really
    // stored, so reading back only "Visible" shows that the reader stops at the first NUL.
    const wchar_t embedded[] = L"Visible\0Hidden";
    createScheme(SchemeRootKey::User, guidKey(8), embedded, sizeof(embedded));
    createScheme(SchemeRootKey::Default, guidKey(9), L"Kelvo Default Only (recommended)");
    // Key 1 is in both roots under different names and key 9 only in this one, so a read from the
    // wrong root shows up in the result.
    createScheme(SchemeRootKey::Default, guidKey(1), L"Kelvo Balanced as shipped");
    // Set last: if a step above fails, the next case that calls this starts again from an empty
    // tree.
    created = true;
}

} // namespace

// Has to run before the cases that call ensureSchemes, since it deletes the tree and leaves a
// single user key behind. ensureSchemes then deletes that key along with the rest.
TEST_CASE(schemeRootsThatDoNotExistListNothing)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kPowerUser);
    // Starts with one entry, so that an empty vector afterwards proves the failed call cleared it.
    std::vector<SchemeKeyEntry> keys { SchemeKeyEntry() };
    CHECK(!listSchemeKeys(SchemeRootKey::User, &keys), "no User\\PowerSchemes key");
    CHECK(keys.empty(), "a failed listing leaves no entries behind");
    CHECK(!listSchemeKeys(SchemeRootKey::Default, &keys), "no User\\Default\\PowerSchemes key");
    FriendlyName value;
    CHECK(!readFriendlyName(SchemeRootKey::User, guidKey(1), &value), "no scheme key");

    // One root present does not make the other one appear.
    createScheme(SchemeRootKey::User, guidKey(1), L"Only user");
    CHECK(listSchemeKeys(SchemeRootKey::User, &keys), "User\\PowerSchemes now exists");
    CHECK(!listSchemeKeys(SchemeRootKey::Default, &keys), "the Default root is still missing");
}

TEST_CASE(userRootListsEveryKeyWithItsRawName)
{
    ensureSchemes();
    // Wine, like Windows, enumerates subkeys sorted by name.
    checkListing(SchemeRootKey::User,
        {
            { guidKey(1), true, L"Kelvo Balanced" },
            { guidKey(2), true, kIndirect },
            { guidKey(3), true, kMissingModule },
            { guidKey(4), false, L"" },
            { guidKey(5), true, k255 },
            { guidKey(6), true, k257.substr(0, 256) },
            { guidKey(7), false, L"" },
            { guidKey(8), true, L"Visible" },
        });
}

TEST_CASE(defaultRootIsListedOnItsOwn)
{
    ensureSchemes();
    checkListing(SchemeRootKey::Default,
        {
            { guidKey(1), true, L"Kelvo Balanced as shipped" },
            { guidKey(9), true, L"Kelvo Default Only (recommended)" },
        });
}

TEST_CASE(friendlyNameOfOneKeyComesFromTheRootAsked)
{
    ensureSchemes();
    FriendlyName value;
    CHECK(readFriendlyName(SchemeRootKey::User, guidKey(1), &value), "user key exists");
    CHECK_EQ(value.raw, std::wstring(L"Kelvo Balanced"));
    CHECK(readFriendlyName(SchemeRootKey::Default, guidKey(1), &value), "default key exists");
    CHECK_EQ(value.raw, std::wstring(L"Kelvo Balanced as shipped"));

    // The user root is not backed up by the Default one: a key missing there is reported as
    // missing.
    CHECK(!readFriendlyName(SchemeRootKey::User, guidKey(9), &value),
        "a scheme only under Default is not found under User");
    CHECK(readFriendlyName(SchemeRootKey::Default, guidKey(9), &value), "found under Default");
    CHECK(readFriendlyName(SchemeRootKey::User, guidKey(2), &value), "indirect name's key");
    CHECK_EQ(value.raw, kIndirect);
}

TEST_CASE(friendlyNameEdgeCases)
{
    ensureSchemes();
    FriendlyName value;
    // Two results are kept apart here: the return value says whether the key was opened, readable
    // whether its name could be read.
    CHECK(readFriendlyName(SchemeRootKey::User, guidKey(4), &value), "the key itself opens");
    CHECK(!value.readable, "256 characters and a NUL do not fit the 512-byte buffer");
    CHECK(value.raw.empty(), "an unreadable value has no text");

    CHECK(readFriendlyName(SchemeRootKey::User, guidKey(5), &value), "255 characters");
    CHECK(value.readable && value.raw == k255, "255 characters and a NUL just fit");

    CHECK(readFriendlyName(SchemeRootKey::User, guidKey(6), &value), "512 bytes, no NUL");
    CHECK(value.readable, "a value that fills the buffer exactly is read");
    CHECK_EQ(value.raw, k257.substr(0, 256));

    CHECK(readFriendlyName(SchemeRootKey::User, guidKey(7), &value), "key without a value");
    // The same object held a readable name just before, so this also shows that the earlier result
    // is not carried over.
    CHECK(!value.readable, "a missing FriendlyName is not readable");

    CHECK(readFriendlyName(SchemeRootKey::User, guidKey(8), &value), "embedded NUL");
    CHECK_EQ(value.raw, std::wstring(L"Visible"));

    CHECK(!readFriendlyName(SchemeRootKey::User, L"", &value), "an empty name is no scheme key");
    CHECK(!readFriendlyName(SchemeRootKey::User, guidKey(1) + L"\\sub", &value),
        "a nested path is no scheme key");
    CHECK(!readFriendlyName(SchemeRootKey::User, L"00000000-0000-0000-0000-000000000000", &value),
        "an unknown GUID is not found");
}

TEST_CASE(indirectNameResolvesThroughTheResourceModule)
{
    ensureSchemes();
    FriendlyName value;
    REQUIRE(readFriendlyName(SchemeRootKey::User, guidKey(2), &value) && value.readable,
        "the indirect name is readable");
    // The module part as the catalogue cuts it: between the at sign and the first comma.
    const std::wstring module = value.raw.substr(1, value.raw.find(L',') - 1);
    std::wstring file;
    // Rests on KELVOTEST_DIR being set to the driver's own folder in this process; the comparison
    // below fails otherwise.
    REQUIRE(expandEnvironment(module, &file), "the module path expands");
    CHECK_EQ(file, resourceModulePath());
    std::wstring text;
    // The number is passed without the minus sign it has in the stored name.
    CHECK(loadString(file, 101, &text), "string 101 of the module");
    CHECK_EQ(text, std::wstring(L"Kelvo Test Scheme"));

    REQUIRE(readFriendlyName(SchemeRootKey::User, guidKey(3), &value) && value.readable,
        "the name with a missing module is readable as raw text");
    // The comma is at index 33, so 32 characters are taken from index 1: the path without the at
    // sign.
    const std::wstring missing = value.raw.substr(1, value.raw.find(L',') - 1);
    REQUIRE(expandEnvironment(missing, &file), "the missing module's path expands");
    CHECK(!loadString(file, 101, &text), "a missing module loads no string");
    // text still held the string loaded above, so finding it empty shows that the failed call
    // cleared it.
    CHECK(text.empty(), "and leaves no text");
}
