#include "controlfile.h"

#include "sharedfolderfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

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
    // A folder that refuses new names may still hold a control file its users can write.
    if (!fresh.isOpen())
        return overwriteFile(path, text);
    const bool written = fresh.write(text) == text.size() && fresh.flush();
    fresh.close();
    if (!written || !replaceFile(fresh.fileName(), path)) {
        fresh.remove();
        return written && overwriteFile(path, text);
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
    // What QIODevice::readLine(16) of a text-mode file gives: at most 15 bytes, ending after the
    // first line break (the carriage return of CR LF goes with the trimming below).
    QByteArray line = readRegularFileStart(controlFilePath(dataFolder), 16).left(15);
    const int lineBreak = line.indexOf('\n');
    if (lineBreak >= 0)
        line.truncate(lineBreak + 1);

    line = line.toUpper();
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
