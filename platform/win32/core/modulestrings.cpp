/*
 * Fetches text from Windows through a fixed stack buffer, either by expanding environment
 * variables or by reading a string resource of another module. Both functions empty their output
 * first, so a false return leaves no earlier text behind.
 */
#include "modulestrings.h"

#include <windows.h>

namespace wincore {

namespace {

    constexpr DWORD kBufferChars = 256;

} // namespace

bool expandEnvironment(const std::wstring &text, std::wstring *expanded)
{
    expanded->clear();
    wchar_t buffer[kBufferChars] = {};
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), buffer, kBufferChars);
    // The count includes the NUL; a larger count means the buffer holds no usable result.
    if (needed == 0 || needed > kBufferChars)
        return false;
    expanded->assign(buffer);
    return true;
}

bool loadString(const std::wstring &moduleFile, unsigned id, std::wstring *text)
{
    text->clear();
    HMODULE module = LoadLibraryExW(moduleFile.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return false;
    wchar_t buffer[kBufferChars] = {};
    const int length = LoadStringW(module, id, buffer, kBufferChars);
    // LoadStringW has copied the text into buffer, so the module is released before the result is
    // judged.
    FreeLibrary(module);
    if (length <= 0)
        return false;
    text->assign(buffer, static_cast<size_t>(length));
    return true;
}

} // namespace wincore
