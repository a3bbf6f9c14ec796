#include "winhostfacts.h"

#include "messagefont.h"
#include "shellicons.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <windows.h>

namespace {

// The icon of a system file in both sizes; the handles are released here.
QIcon iconOfSystemFile(wincore::KnownFolder folder, const wchar_t *fileName)
{
    QIcon icon;
    wincore::IconHandles handles;
    if (!wincore::systemFileIcon(folder, fileName, &handles))
        return icon;
    for (void *handle : { handles.largeIcon, handles.smallIcon }) {
        if (handle)
            icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(static_cast<HICON>(handle))));
    }
    wincore::destroyIcons(&handles);
    return icon;
}

} // namespace

QOperatingSystemVersion WinHostFacts::windowsVersion() const
{
    return QOperatingSystemVersion::current();
}

QIcon WinHostFacts::powerOptionsIcon() const
{
    return iconOfSystemFile(wincore::KnownFolder::SystemX86, L"powercfg.cpl");
}

QIcon WinHostFacts::shellProgramIcon() const
{
    return iconOfSystemFile(wincore::KnownFolder::Windows, L"explorer.exe");
}

bool WinHostFacts::messageFont(MessageFontMetrics *metrics) const
{
    wincore::MessageFont font;
    if (!wincore::readMessageFont(&font))
        return false;
    metrics->faceName = QString::fromStdWString(font.face);
    metrics->height = font.height;
    metrics->weight = font.weight;
    metrics->italic = font.italic;
    // The resolution is read only for a negative height, the only case that needs it.
    if (font.dpi > 0)
        metrics->dpiY = font.dpi;
    return true;
}
