/*
 * Finds a Qt top-level window by class pattern and exact title. The three public functions share
 * one search: EnumWindows hands each window to a callback, which stops at the first match and
 * leaves it in a Search on the caller's stack. The other two only ask whether that search
 * succeeded, or post a message to its result.
 */
#include "toplevelwindows.h"

#include <windows.h>

#include <cwchar>

namespace wincore {

namespace {

    // The position may equal the text's length, which compares as an empty rest; beyond it compare
    // would throw.
    bool startsWith(const std::wstring &text, size_t position, const wchar_t *prefix)
    {
        return text.compare(position, std::wcslen(prefix), prefix) == 0;
    }

    bool isQtWindowClass(const std::wstring &name)
    {
        if (name == L"QWidget")
            return true;
        if (!startsWith(name, 0, L"Qt"))
            return false;
        // For "Qt642QWindowIcon" the scan moves from 2 to 5, finds no "d" and then matches
        // "QWindow" there.
        size_t position = 2;
        while (position < name.size() && name[position] >= L'0' && name[position] <= L'9')
            ++position;
        // At least one digit is required, so "QtQWindowIcon" is refused.
        if (position == 2)
            return false;
        if (position < name.size() && name[position] == L'd')
            ++position;
        return startsWith(name, position, L"QWindow");
    }

    struct Search
    {
        // Borrowed from the caller; valid because EnumWindows returns only after the last
        // callback.
        const std::wstring *title;
        HWND found;
    };

    BOOL CALLBACK considerWindow(HWND window, LPARAM parameter)
    {
        auto *search = reinterpret_cast<Search *>(parameter);
        // Class names are at most 256 characters.
        wchar_t className[257];
        const int classLength = GetClassNameW(window, className, 257);
        if (classLength <= 0 || !isQtWindowClass(std::wstring(className, classLength)))
            return TRUE;
        // One character more than the title shows a longer title as different.
        const std::wstring &title = *search->title;
        // Room for one extra character and the terminator: a 3-character title gets 5, so a window
        // titled with 4 or more returns 4 and differs.
        std::wstring text(title.size() + 2, L'\0');
        const int textLength = GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
        if (textLength < 0 || static_cast<size_t>(textLength) != title.size()
            || text.compare(0, title.size(), title) != 0)
            return TRUE;
        search->found = window;
        return FALSE;
    }

} // namespace

bool findApplicationWindow(const std::wstring &title, void **window)
{
    Search search = { &title, nullptr };
    // The return value is no use here: a callback that stops the search makes EnumWindows return
    // FALSE as well, so only found decides.
    EnumWindows(considerWindow, reinterpret_cast<LPARAM>(&search));
    if (window)
        *window = search.found;
    return search.found != nullptr;
}

bool applicationWindowExists(const std::wstring &title)
{
    return findApplicationWindow(title, nullptr);
}

bool restoreApplicationWindow(const std::wstring &title)
{
    void *window = nullptr;
    return findApplicationWindow(title, &window)
        && PostMessageW(static_cast<HWND>(window), WM_SYSCOMMAND, SC_RESTORE, 0);
}

} // namespace wincore
