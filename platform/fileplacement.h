#pragma once

#include <QString>
#include <QtGlobal>

// Which file an open handle or a path stands for, and putting a finished file in its place.
class FilePlacement
{
public:
    struct Id
    {
        quint64 device = 0;
        quint64 file = 0;
        bool regular = false; // a plain file: no folder, pipe, socket or device
        bool sameFile(const Id &other) const
        {
            return device == other.device && file == other.file;
        }
    };

    virtual ~FilePlacement() = default;
    // The file behind an open handle; false when the system cannot tell.
    virtual bool identifyHandle(int handle, Id *id) const = 0;
    // The file a path names, links followed; false when nothing is there or the system cannot
    // tell.
    virtual bool identifyPath(const QString &path, Id *id) const = 0;
    // Renames from to to in one step, replacing a file or a link named to (never what a link
    // points to); false when nothing was moved.
    virtual bool replace(const QString &from, const QString &to) const = 0;
};
