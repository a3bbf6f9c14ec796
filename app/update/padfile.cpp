/*
 * Turns the XML of an update description into a version and an installer URL, compares versions
 * and picks the name a download is stored under. readPadFile opens the file and passes it to
 * readPad, which walks the tree with the two strict helpers. Nothing is kept between calls, and a
 * failure shows only as empty strings or a 0.
 */
#include "padfile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The element's first child as an element, and so on along its siblings; an empty element
// (a comment, text or the end) ends the walk.
QDomElement firstChildElementStrict(const QDomNode &parent)
{
    return parent.firstChild().toElement();
}

QDomElement nextSiblingStrict(const QDomElement &element)
{
    return element.nextSibling().toElement();
}

// Only the first child counts: text that a comment splits yields just the part before it.
QString firstChildText(const QDomElement &element) { return element.firstChild().toText().data(); }

} // namespace

PadInfo readPad(QIODevice *device)
{
    PadInfo pad;
    QDomDocument document;
    if (!document.setContent(device, false))
        return pad;
    for (QDomElement e = firstChildElementStrict(document.documentElement()); !e.isNull();
         e = nextSiblingStrict(e)) {
        if (e.tagName() == QLatin1String("Program_Info")) {
            // A later Program_Info replaces an earlier one even when it has no version, while
            // inside one block the first Program_Version wins.
            pad.version.clear();
            for (QDomElement v = firstChildElementStrict(e); !v.isNull(); v = nextSiblingStrict(v))
                if (v.tagName() == QLatin1String("Program_Version")) {
                    pad.version = firstChildText(v);
                    break;
                }
        } else if (e.tagName() == QLatin1String("Web_Info")) {
            pad.url.clear();
            // An empty primary URL ends only its own Download_URLs block; the next such block is
            // still tried.
            for (QDomElement d = firstChildElementStrict(e); !d.isNull() && pad.url.isEmpty();
                 d = nextSiblingStrict(d)) {
                if (d.tagName() != QLatin1String("Download_URLs"))
                    continue;
                for (QDomElement u = firstChildElementStrict(d); !u.isNull();
                     u = nextSiblingStrict(u))
                    if (u.tagName() == QLatin1String("Primary_Download_URL")) {
                        pad.url = firstChildText(u);
                        break;
                    }
            }
        }
    }
    return pad;
}

PadInfo readPadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readPad(&file);
}

double versionNumber(const QString &version)
{
    // toDouble alone would take "inf", "nan" and exponents, which no release is numbered by.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(version).hasMatch())
        return 0;
    bool ok = false;
    const double value = version.toDouble(&ok);
    return ok ? value : 0;
}

bool isNewerVersion(const QString &announced, const QString &own)
{
    // Compares decimals, not parts between dots: "2.10" is 2.1 and so below "2.9", and "1.2.3"
    // counts as 0.
    return versionNumber(own) < versionNumber(announced);
}

QString downloadFileName(const QUrl &url)
{
    // path() has no query and is already decoded when it is cut at the last slash:
    // "/get/a%2Fb.exe" gives "b.exe".
    const QString name = QFileInfo(url.path()).fileName();
    // "." and ".." would name the download folder or its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("download");
    return name;
}
