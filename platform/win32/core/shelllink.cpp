/*
 * Writes a shortcut by filling a COM shell link object from the given fields, then asking that
 * same object for its file interface and saving through it. COM is started and ended within the
 * one call.
 */
#include "shelllink.h"

// windows.h must come first: the shell headers build on it.
#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace wincore {

namespace {

    std::wstring backslashes(std::wstring text)
    {
        for (wchar_t &c : text) {
            if (c == L'/')
                c = L'\\';
        }
        return text;
    }

} // namespace

bool saveShellLink(const ShellLinkFields &link, const std::wstring &linkFile)
{
    // S_FALSE, for COM already started on this thread, counts as success and needs its
    // CoUninitialize too. A failure, such as a different threading model already in place, must
    // not be paired and does not stop the attempt.
    const HRESULT init = CoInitialize(nullptr);
    IShellLinkW *shellLink = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
        IID_IShellLinkW, reinterpret_cast<void **>(&shellLink));
    if (FAILED(result) || !shellLink) {
        if (SUCCEEDED(init))
            CoUninitialize();
        return false;
    }

    shellLink->SetPath(backslashes(link.target).c_str());
    // Optional fields that are empty, or a showCommand of 0, leave the object's own default in
    // place.
    if (!link.arguments.empty())
        shellLink->SetArguments(backslashes(link.arguments).c_str());
    if (!link.description.empty())
        shellLink->SetDescription(backslashes(link.description).c_str());
    if (!link.workingFolder.empty())
        shellLink->SetWorkingDirectory(backslashes(link.workingFolder).c_str());
    if (link.showCommand > 0)
        shellLink->SetShowCmd(link.showCommand);
    if (!link.iconFile.empty())
        shellLink->SetIconLocation(backslashes(link.iconFile).c_str(), link.iconIndex);

    IPersistFile *file = nullptr;
    result = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (SUCCEEDED(result) && file) {
        result = file->Save(backslashes(linkFile).c_str(), TRUE);
        file->Release();
    }
    // Interfaces go before CoUninitialize, which may unload the server their code lives in.
    shellLink->Release();
    if (SUCCEEDED(init))
        CoUninitialize();
    return SUCCEEDED(result);
}

} // namespace wincore
