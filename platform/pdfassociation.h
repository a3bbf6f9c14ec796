#pragma once

#include <QByteArray>
#include <QList>

// What the system records about programs for PDF documents. The answers are raw: which of them
// counts as a viewer is the installer's decision.
class PdfAssociation
{
public:
    virtual ~PdfAssociation() = default;
    // The "CLSID" value of the PDF content type as stored (at most 64 bytes, a final NUL
    // included); false when there is none or it does not fit.
    virtual bool contentTypeClsid(QByteArray *value) const = 0;
    // The value names below ".pdf\OpenWithProgids" in index order, up to the first that cannot
    // be read (a name of 128 bytes or more ends the list); empty without that key.
    virtual QList<QByteArray> openWithProgIds() const = 0;
    // Whether an installed application's desktop entry declares PDF documents; false where
    // the system keeps no desktop entries.
    virtual bool desktopEntryForPdf() const = 0;
};
