// The uninstall registration's key in the Wine prefix's HKEY_LOCAL_MACHINE, through the core.
#include "uninstallkeys.h"
#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

using namespace wincore;

namespace {

const std::wstring kKey = L"KelvaroWineTest";
// Left by the 64-bit driver for the 32-bit one, which runs after it in the same prefix.
const std::wstring kCrossKey = L"KelvaroCrossView";
// In bytes, not characters: 255 UTF-16 characters and the NUL take 256 × 2 = 512.
constexpr unsigned long kBudget = 512;

std::wstring keyPath(const std::wstring &name)
{
    return std::wstring(uninstallParentPath()) + L'\\' + name;
}

// Whether the key exists in one view of the registry.
bool existsInView(const std::wstring &name, REGSAM view)
{
    // The view flag, KEY_WOW64_32KEY or KEY_WOW64_64KEY, picks the registry view whatever the
    // bitness of this driver. Any failure to open counts as the key not existing.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath(name).c_str(), 0, KEY_READ | view, &key)
        != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The installer's reading of a queried value: half the byte count in characters, an odd last
// byte dropped, a final NUL dropped.
std::wstring textOf(const std::vector<unsigned char> &bytes)
{
    // Pairs are joined low byte first. Nine bytes give 9 / 2 = 4 characters, so the ninth is never
    // looked at; zero bytes give an empty text, which the check before back() allows for.
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

// Stores raw bytes the way another program might have, in the view the core uses.
void storeRaw(const std::wstring &valueName, const void *data, DWORD byteCount)
{
    HKEY key = nullptr;
    REQUIRE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath(kKey).c_str(), 0, uninstallAccess(), &key)
            == ERROR_SUCCESS,
        "the test key must open");
    const LONG set = RegSetValueExW(
        key, valueName.c_str(), 0, REG_SZ, static_cast<const BYTE *>(data), byteCount);
    // Closed before the result is checked, because REQUIRE throws and would leave the handle open.
    RegCloseKey(key);
    REQUIRE(set == ERROR_SUCCESS, "cannot store a raw value");
}

// Windows has the parent in both views; a fresh Wine prefix may lack it in the 32-bit one.
void ensureParent()
{
    // RegCreateKeyExW opens the key if it is already there, so this can run before every case.
    HKEY parent = nullptr;
    REQUIRE(RegCreateKeyExW(HKEY_LOCAL_MACHINE, uninstallParentPath(), 0, nullptr, 0,
                KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &parent, nullptr)
            == ERROR_SUCCESS,
        "cannot create the parent key in the 32-bit view");
    RegCloseKey(parent);
}

// Deletes whatever an earlier case or run left under the test key, then creates it empty. The
// parent has to be ensured first, since both steps work beneath it. A caller may drop the returned
// handle at once: the key itself stays in the registry.
std::unique_ptr<UninstallKeyHandle> freshKey()
{
    ensureParent();
    REQUIRE(deleteUninstallKey(kKey), "the parent key exists in every prefix");
    auto key = UninstallKeyHandle::create(kKey);
    REQUIRE(key != nullptr, "the product key must be created");
    return key;
}

} // namespace

TEST_CASE(uninstallValuesRoundTrip)
{
    const std::vector<std::pair<std::wstring, std::wstring>> values {
        { L"DisplayName", L"Kelvaro" },
        { L"DisplayVersion", L"2.00" },
        { L"UninstallString",
            L"\"C:\\Program Files (x86)\\Ostrafen Engineering\\kelvo\\setup.exe\"" },
        { L"Publisher", L"Ostrafen Engineering" },
        { L"HelpLink", L"https://www.ostrafen-engineering.example/" },
        { L"URLInfoAbout", L"https://www.ostrafen-engineering.example/" },
        { L"Comments", L"" },
    };
    {
        // The block ends this handle's life before the key is opened again, so the values are read
        // back through a new handle.
        auto key = freshKey();
        for (const auto &value : values)
            CHECK(key->setString(value.first, value.second), "every value is stored");
    }
    auto key = UninstallKeyHandle::open(kKey);
    REQUIRE(key != nullptr, "the product key opens again");
    for (const auto &value : values) {
        std::vector<unsigned char> bytes;
        CHECK(key->query(value.first, kBudget, &bytes), "every value reads back");
        // REG_SZ with its NUL: 2 × (n + 1) bytes.
        CHECK_EQ(bytes.size(), (value.second.size() + 1) * 2);
        CHECK_EQ(textOf(bytes), value.second);
    }
    std::vector<unsigned char> bytes;
    CHECK(!key->query(L"NoSuchValue", kBudget, &bytes), "a missing value does not read");
}

TEST_CASE(uninstallValueBudget)
{
    auto key = freshKey();
    // The two values lie on either side of the limit: 255 characters need 512 bytes with the NUL,
    // 256 need 514. Both are stored, so the limit applies to reading alone.
    REQUIRE(key->setString(L"Fits", std::wstring(255, L'a')), "255 characters are stored");
    REQUIRE(key->setString(L"TooLong", std::wstring(256, L'b')), "256 characters are stored");
    std::vector<unsigned char> bytes;
    CHECK(key->query(L"Fits", kBudget, &bytes), "255 characters and the NUL fill 512 bytes");
    CHECK_EQ(textOf(bytes), std::wstring(255, L'a'));
    CHECK(!key->query(L"TooLong", kBudget, &bytes), "256 characters exceed the 512 bytes");
}

TEST_CASE(uninstallValuesStoredByOthers)
{
    auto key = freshKey();
    const std::wstring version = L"2.00";
    // Stores 8 bytes, the four characters without their NUL. The next call stores 9: the extra
    // byte is the first half of the terminator that c_str() guarantees, so the read stays inside
    // the string.
    storeRaw(L"NoNul", version.c_str(), DWORD(version.size() * sizeof(wchar_t)));
    storeRaw(L"Odd", version.c_str(), DWORD(version.size() * sizeof(wchar_t) + 1));
    storeRaw(L"Empty", L"", 0);
    std::vector<unsigned char> bytes;
    CHECK(key->query(L"NoNul", kBudget, &bytes), "a value without a NUL reads");
    CHECK_EQ(textOf(bytes), version);
    CHECK(key->query(L"Odd", kBudget, &bytes), "a value with an odd byte count reads");
    // Confirms that the odd count came through the registry unchanged; otherwise the next check
    // would not exercise the dropped byte.
    CHECK_EQ(bytes.size() % 2, 1u);
    CHECK_EQ(textOf(bytes), version);
    CHECK(key->query(L"Empty", kBudget, &bytes), "an empty value reads");
    CHECK_EQ(textOf(bytes), std::wstring());
}

TEST_CASE(uninstallKeyDeletedWithItsSubkeys)
{
    freshKey();
    HKEY sub = nullptr;
    // One call creates both levels, Sub and Deeper. The registry's plain delete refuses a key that
    // has subkeys, so the deletion below passes only if it works down through the tree.
    REQUIRE(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (keyPath(kKey) + L"\\Sub\\Deeper").c_str(), 0,
                nullptr, 0, uninstallAccess(), nullptr, &sub, nullptr)
            == ERROR_SUCCESS,
        "cannot create a subkey");
    RegCloseKey(sub);
    CHECK(deleteUninstallKey(kKey), "deleting succeeds");
    CHECK(UninstallKeyHandle::open(kKey) == nullptr, "the key is gone with its subkeys");
    CHECK(deleteUninstallKey(kKey), "deleting a missing key succeeds too");
}

TEST_CASE(uninstallKeyLiesInThe32BitView)
{
    freshKey();
    CHECK(existsInView(kKey, KEY_WOW64_32KEY), "the key is in the 32-bit view");
    // A 32-bit system has a single view, where the key would be found whichever flag is given, so
    // the second check makes sense only on a 64-bit one.
    if (is64BitSystem())
        CHECK(!existsInView(kKey, KEY_WOW64_64KEY), "and not in the 64-bit one");
    deleteUninstallKey(kKey);
}

TEST_CASE(uninstallKeySeenByBothBuilds)
{
#ifdef _WIN64
    // Written here, read by the 32-bit driver that runs next.
    ensureParent();
    // Clears what an interrupted run may have left. The new key is deliberately not deleted at the
    // end of this branch, as the other build reads it and then removes it.
    deleteUninstallKey(kCrossKey);
    auto key = UninstallKeyHandle::create(kCrossKey);
    REQUIRE(key != nullptr, "the shared key must be created");
    CHECK(key->setString(L"DisplayVersion", L"2.00"), "the shared value is stored");
#else
    // Opens without creating, so this branch depends on the 64-bit driver having run earlier in
    // the same prefix.
    auto key = UninstallKeyHandle::open(kCrossKey);
    REQUIRE(key != nullptr, "the key the 64-bit driver wrote opens in the 32-bit build");
    std::vector<unsigned char> bytes;
    CHECK(key->query(L"DisplayVersion", kBudget, &bytes), "its value reads");
    CHECK_EQ(textOf(bytes), std::wstring(L"2.00"));
    // A deleted registry key lingers until its last handle is closed, so this one is released
    // first.
    key.reset();
    CHECK(deleteUninstallKey(kCrossKey), "and it goes again");
#endif
}
