/*
 * Expands %NAME% references from the process environment and offers no string resources.
 */
#include "envstrings.h"

#include <QProcessEnvironment>

bool EnvStrings::expandEnvironment(const QString &text, QString *expanded) const
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString out;
    int pos = 0;
    // With A set to x and B unset, "%B%A%" first copies "%B" and moves pos to 2, the second '%';
    // from there %A% is found, so the result is "%Bx".
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('%'), pos);
        const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0) {
            out += text.mid(pos);
            break;
        }
        out += text.mid(pos, open - pos);
        const QString name = text.mid(open + 1, close - open - 1);
        if (!name.isEmpty() && env.contains(name)) {
            out += env.value(name);
            pos = close + 1;
        } else {
            // Unknown names stay as written; the closing '%' may open the next reference.
            out += text.mid(open, close - open);
            pos = close;
        }
    }
    *expanded = out;
    return true;
}

bool EnvStrings::loadString(const QString &, unsigned, QString *) const { return false; }
