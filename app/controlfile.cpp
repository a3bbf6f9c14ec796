#include "controlfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Puts the fresh file in place of the control file. Renaming replaces a symbolic link
// planted under the control file's name instead of writing through it.
bool replaceFile(const QString &fresh, const QString &target)
{
    const QByteArray from = QFile::encodeName(fresh);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) == 0)
        return true;
    // Some systems refuse to rename over an existing file.
    return QFile::remove(target) && std::rename(from.constData(), to.constData()) == 0;
}

bool writeFresh(const QString &path, const QByteArray &text)
{
    const QFileInfo current(path);
    // A read-only control file stays as it is, as if it could not be opened for writing.
    if (current.exists() && !current.isSymLink() && !(current.isFile() && current.isWritable()))
        return false;

    QFile fresh;
    for (int attempt = 0; attempt < 8 && !fresh.isOpen(); ++attempt) {
        fresh.setFileName(
            path + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 16));
        // NewOnly creates exclusively and never follows a link planted under the new name.
        fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!fresh.isOpen())
        return false;
    const bool written = fresh.write(text) == text.size() && fresh.flush();
    fresh.close();
    if (!written || !replaceFile(fresh.fileName(), path)) {
        fresh.remove();
        return false;
    }
    return true;
}

} // namespace

QString controlFilePath(const QString &dataFolder)
{
    return dataFolder + QLatin1String("kelvo.ctl");
}

bool writeControlFile(const QString &dataFolder, PlanLevel level)
{
    const char *text = nullptr;
    switch (level) {
    case Level::Blue:
        text = "BLUE";
        break;
    case Level::Orange:
        text = "ORANGE";
        break;
    case Level::Red:
        text = "RED";
        break;
    default:
        return false;
    }
    return writeFresh(controlFilePath(dataFolder), QByteArray(text));
}

bool removeControlFile(const QString &dataFolder)
{
    const QString path = controlFilePath(dataFolder);
    return QFile::remove(path) || !QFileInfo::exists(path);
}

PlanLevel readControlFile(const QString &dataFolder)
{
    const QFileInfo info(controlFilePath(dataFolder));
    // Only a regular file is read: a pipe or device in its place would block the caller.
    if (!info.exists() || !info.isFile())
        return Level::Green;
    QFile file(info.filePath());
    // Read as bytes: in text mode Qt drops every carriage return and reads on for more, so a
    // file of them would be read to its end and bytes past the 15th would count.
    if (!file.open(QIODevice::ReadOnly))
        return Level::Green;
    char buffer[16];
    const qint64 length = file.readLine(buffer, sizeof buffer);
    file.close();
    if (length <= 0)
        return Level::Green;

    QByteArray line = QByteArray(buffer, int(length)).toUpper();
    if (line.endsWith('\n'))
        line.chop(1);
    // A carriage return before the line break goes with the other white space.
    line = line.trimmed();
    if (line == "RED")
        return Level::Red;
    if (line == "ORANGE")
        return Level::Orange;
    if (line == "BLUE")
        return Level::Blue;
    return Level::Green;
}
