#include "appstyle.h"

#include "iconprovider.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>

QString appStyleName()
{
    const QString vista = QStringLiteral("windowsvista");
    if (QStyleFactory::keys().contains(vista, Qt::CaseInsensitive))
        return vista;
    return QStringLiteral("Fusion");
}

bool selectAppStyle() { return QApplication::setStyle(appStyleName()) != nullptr; }

QIcon programIcon()
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons/program"));
    // Filtered by hand: a name filter compiles a regular expression, and with it loads PCRE
    // and its compiled code, for the program's whole life.
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String(".png")))
            icon.addPixmap(resourcePixmap(folder.filePath(name)));
    }
    return icon;
}
