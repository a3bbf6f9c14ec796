#pragma once

#include "shellfolders.h"

#include <string>

namespace wincore {

// Icon handles (HICON) owned by the caller; release them with destroyIcons.
struct IconHandles
{
    void *largeIcon = nullptr;
    void *smallIcon = nullptr;
};

// The first icon of file in its large and small size (ExtractIconExW); false when the file has
// no icon or cannot be read. Either handle may still be null on success.
bool extractFirstIcon(const std::wstring &file, IconHandles *icons);

// The first icon of fileName in a known folder; false when the folder or the icon is missing.
bool systemFileIcon(KnownFolder folder, const std::wstring &fileName, IconHandles *icons);

// Destroys both handles and clears them.
void destroyIcons(IconHandles *icons);

} // namespace wincore
