// Checking and starting a downloaded installer: Authenticode signatures made by
// tools/win32-tests.sh with a test CA that this test adds to the prefix's Root store.
#include "installerstart.h"
#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

#include <wincrypt.h>

#include <string>
#include <vector>

using namespace wincore;

namespace {

// The signer name the tests ask for. One refusal case pairs the properly signed file with another
// name, so a valid signature alone is not enough.
const wchar_t *const kPublisher = L"Kelvaro Test Publisher";

// Joins with a backslash of its own, so driverFolder() has to come without one.
std::wstring fixture(const wchar_t *name) { return driverFolder() + L'\\' + name; }

// The test installer writes its marker beside its own executable, which is the fixtures' folder.
std::wstring markerPath() { return fixture(L"kvtest-installed.txt"); }

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Polls for up to 200 times 50 ms, about 10 seconds, because the started installer runs on its own
// and may write the marker after the start call has returned.
bool waitForMarker()
{
    for (int tries = 0; tries < 200; ++tries) {
        if (exists(markerPath()))
            return true;
        Sleep(50);
    }
    return false;
}

// The test CA as a trusted root of the machine, as a publisher's CA is on Windows.
bool trustTestCa()
{
    HANDLE file = CreateFileW(fixture(L"kvtest-ca.cer").c_str(), GENERIC_READ, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // One read takes at most 16384 bytes; the count in read, not the buffer's size, is what goes
    // to the store.
    std::vector<BYTE> der(16384);
    DWORD read = 0;
    const BOOL ok = ReadFile(file, der.data(), DWORD(der.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok || read == 0)
        return false;
    HCERTSTORE root
        = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (!root)
        return false;
    // Replacing an existing entry lets both tests add the same certificate, in either order and on
    // repeated runs.
    const BOOL added = CertAddEncodedCertificateToStore(
        root, X509_ASN_ENCODING, der.data(), read, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(root, 0);
    return added;
}

} // namespace

TEST_CASE(installerOfThePublisherIsAcceptedAndStarts)
{
    REQUIRE(trustTestCa(), "the test CA could not be added to the Root store");
    const std::wstring signedInstaller = fixture(L"kvtest-signed.exe");
    REQUIRE(exists(signedInstaller), "tools/win32-tests.sh did not sign the test program");
    CHECK(verifyInstaller(signedInstaller, kPublisher), "a valid signature was refused");
    // An old marker would make the wait below succeed without the installer having run.
    DeleteFileW(markerPath().c_str());
    CHECK(verifyAndStartInstaller(signedInstaller, kPublisher), "did not start");
    CHECK(waitForMarker(), "the started installer did not run");
    DeleteFileW(markerPath().c_str());
}

// Each case goes through the check alone and then through check and start together, and afterwards
// the marker must be missing. Deleting it at the top of the loop keeps one case from failing the
// next.
TEST_CASE(otherInstallersAreRefusedAndNotStarted)
{
    REQUIRE(trustTestCa(), "the test CA could not be added to the Root store");
    struct Case
    {
        const wchar_t *file;
        const wchar_t *publisher;
        const char *name;
        // Wine checks the chain and the signer but may not hash the file itself.
        bool needsImageHash;
    };
    const Case cases[] = {
        { L"kvtest-signed.exe", L"Somebody Else", "expected publisher differs", false },
        { L"kvtest-otherpublisher.exe", kPublisher, "signed by another publisher", false },
        { L"kvtest-unsigned.exe", kPublisher, "unsigned", false },
        { L"kvtest-flipped.exe", kPublisher, "a byte changed after signing", true },
        { L"kvtest-missing.exe", kPublisher, "missing file", false },
    };
    for (const Case &c : cases) {
        DeleteFileW(markerPath().c_str());
        const bool accepted = verifyInstaller(fixture(c.file), c.publisher);
        // This has to come before the start: an accepted file would really be run. Where the
        // changed byte is noticed, the case falls through to the normal checks.
        if (accepted && c.needsImageHash && runningUnderWine()) {
            notJudged(c.name);
            continue;
        }
        CHECK(!accepted, std::string("accepted: ") + c.name);
        CHECK(!verifyAndStartInstaller(fixture(c.file), c.publisher),
            std::string("started: ") + c.name);
        // Gives a program that was started despite the false result time to write its marker; an
        // immediate look could miss it.
        Sleep(300);
        CHECK(!exists(markerPath()), std::string("ran: ") + c.name);
    }
    DeleteFileW(markerPath().c_str());
}

// Calls startInstaller directly, so the failure comes from the start and not from the signature
// check.
TEST_CASE(startReportsAFileThatCannotStart)
{
    CHECK(!startInstaller(fixture(L"kvtest-missing.exe")), "a missing file counted as started");
}
