#pragma once

#include "fakeplatform.h"
#include "installengine.h"
#include "posixfileplacement.h"
#include "posixfoldertree.h"
#include "sendfiletransfer.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProgressBar>
#include <QString>
#include <QStringList>

#include <climits>

// How the engine moves file contents: through the system, or through its own buffer only.
#ifdef ENGINE_BUFFER_ONLY
using EngineTransfer = NoBlockTransfer;
#else
using EngineTransfer = SendfileTransfer;
#endif

// The engine on the real file system, with the desktop's parts faked.
inline EngineSystem engineOn(const SpecialFolders &folders, BlockTransfer &transfer)
{
    static PosixFilePlacement placement;
    static PosixFolderTree tree(QStringLiteral("/"));
    static FakeShellLinks links;
    static FakeFolderAccess access;
    static FakePdfAssociation pdf;
    EngineSystem system;
    system.folders = &folders;
    system.transfer = &transfer;
    system.placement = &placement;
    system.tree = &tree;
    system.links = &links;
    system.access = &access;
    system.pdf = &pdf;
    return system;
}

// A real progress bar that takes every value the engine gives, out of the usual range too,
// and records each one.
class RecordedBar
{
public:
    RecordedBar()
    {
        m_bar.setRange(0, INT_MAX);
        QObject::connect(&m_bar, &QProgressBar::valueChanged, [this](int v) { values.append(v); });
    }
    QProgressBar *widget() { return &m_bar; }
    // Forgets the values, and the bar's own, so a repeated value is recorded again.
    void clear()
    {
        values.clear();
        m_bar.reset();
    }

    QList<int> values;

private:
    QProgressBar m_bar;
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
