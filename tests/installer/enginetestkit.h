#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Stands in for the widget: the engine accepts any object whose class is named QProgressBar
// and drives it through its setValue(int) slot. Records every value it is given.
class QProgressBar : public QObject
{
    Q_OBJECT
public:
    QList<int> values;
public Q_SLOTS:
    void setValue(int value) { values.append(value); }
};

// What the engine reported through its error handler.
struct ErrorLog
{
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    static void record(const QString &message) { messages().append(message); }
};

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Bytes that differ from block to block, so a misplaced block shows.
inline QByteArray pattern(int size, char seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 65536 * 13 + seed) & 0xff);
    return bytes;
}
