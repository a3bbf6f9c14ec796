/*
 * Checks an installer's signature and publisher, then launches it through the shell.
 * verifyAndStartInstaller opens the file first and keeps that handle across both steps, so the
 * file cannot be written to or deleted between them. verifyInstaller takes the verdict from
 * WinVerifyTrust and the signer's name from the state that call leaves open, which it then closes.
 */
#include "installerstart.h"

// windows.h must come first: the crypto and shell headers build on it.
#include <windows.h>

#include <shellapi.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

namespace wincore {

namespace {

    // Works only between the verify and the close call of WinVerifyTrust, as the certificate
    // belongs to that state; the name is therefore copied out. Empty when no signer or name is
    // found.
    std::wstring signerName(HANDLE stateData)
    {
        CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(stateData);
        if (!provider)
            return {};
        CRYPT_PROVIDER_SGNR *signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
        if (!signer || !signer->pasCertChain || signer->csCertChain == 0)
            return {};
        // Element 0 is the signer's own certificate; later elements lead towards the root.
        PCCERT_CONTEXT certificate = signer->pasCertChain[0].pCert;
        if (!certificate)
            return {};
        const DWORD size = CertGetNameStringW(
            certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
        // The size counts the NUL, so a seven-letter name gives 8 and 1 means an empty name.
        if (size <= 1)
            return {};
        std::vector<wchar_t> name(size);
        CertGetNameStringW(
            certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), size);
        return std::wstring(name.data());
    }

} // namespace

bool verifyInstaller(const std::wstring &path, const std::wstring &publisher)
{
    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path.c_str();

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // An empty publisher has to be ruled out, because signerName also returns an empty string when
    // it finds no name.
    const bool trusted = status == ERROR_SUCCESS && !publisher.empty()
        && signerName(data.hWVTStateData) == publisher;
    // The state the verification kept must be released in every case.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return trusted;
}

bool startInstaller(const std::wstring &path)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // A failure ends the update check silently: no error box of the shell's own.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteExW(&info))
        return false;
    // SEE_MASK_NOCLOSEPROCESS makes this handle ours to close, which does not end the process. It
    // can be null even on success.
    if (info.hProcess)
        CloseHandle(info.hProcess);
    return true;
}

bool verifyAndStartInstaller(const std::wstring &path, const std::wstring &publisher)
{
    // Readers (the verification, the loader) may open it; nobody may change it meanwhile.
    const HANDLE hold = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hold == INVALID_HANDLE_VALUE)
        return false;
    const bool started = verifyInstaller(path, publisher) && startInstaller(path);
    CloseHandle(hold);
    return started;
}

} // namespace wincore
