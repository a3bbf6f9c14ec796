#include "windowedmain.h"

#include "platform.h"

#include <QLibrary>

#include <cstdio>

// The widgets libraries take longer to load than a switch needs for all its work, so the
// windowed program lives in a library beside the executable that only a windowed start loads.
int runWindowedMain(int argc, char *argv[], Platform &platform, KelvoState &state)
{
    const QString programDir = platform.program->filePath().section(QLatin1Char('/'), 0, -2);
    QLibrary library(programDir + QStringLiteral("/kelvo_gui"));
    using Entry = int (*)(int, char **, Platform *, KelvoState *);
    const auto entry = reinterpret_cast<Entry>(library.resolve("kelvoWindowedMain"));
    if (!entry) {
        std::fprintf(stderr, "kelvo: %s\n", qPrintable(library.errorString()));
        return -1;
    }
    return entry(argc, argv, &platform, &state);
}
