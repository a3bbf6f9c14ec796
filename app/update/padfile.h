#pragma once

#include <QString>

class QIODevice;
class QUrl;

// What an update description announces: the newest version and where its installer is.
struct PadInfo
{
    QString version;
    QString url;
};

// Walks a description below its document element: Program_Info/Program_Version and
// Web_Info/Download_URLs/Primary_Download_URL, each the text of the element's first child.
// A walk over siblings stops at the first node that is not an element. Text that is not
// well-formed XML, or that expands entities beyond the reader's limit, yields nothing.
PadInfo readPad(QIODevice *device);
PadInfo readPadFile(const QString &path);

// A version as a number: plain decimals ("2", "2.10") only; anything else ("inf", "nan",
// "1e9", "-1", " 3") counts as 0.
double versionNumber(const QString &version);

// Whether announced is a greater number than own.
bool isNewerVersion(const QString &announced, const QString &own);

// The name a download is stored under: the last segment of the URL's path, or "download"
// when that is empty.
QString downloadFileName(const QUrl &url);
