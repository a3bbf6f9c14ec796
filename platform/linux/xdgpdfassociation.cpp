/*
 * Answers both registry questions with nothing, leaving *value untouched, and asks only the
 * desktop entries.
 */
#include "xdgpdfassociation.h"

#include "xdgapplications.h"

bool XdgPdfAssociation::contentTypeClsid(QByteArray *) const { return false; }

QList<QByteArray> XdgPdfAssociation::openWithProgIds() const { return {}; }

bool XdgPdfAssociation::desktopEntryForPdf() const
{
    return hasApplicationFor(QStringLiteral("application/pdf"));
}
