#pragma once

#include "pdfassociation.h"

// PDF documents are known to the desktop through the applications' desktop entries; there is
// no registry.
class XdgPdfAssociation : public PdfAssociation
{
public:
    bool contentTypeClsid(QByteArray *value) const override;
    QList<QByteArray> openWithProgIds() const override;
    bool desktopEntryForPdf() const override;
};
