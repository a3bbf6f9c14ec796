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
    for (const QString &name : folder.entryList({ QStringLiteral("*.png") }, QDir::Files))
        icon.addPixmap(resourcePixmap(folder.filePath(name)));
    return icon;
}
