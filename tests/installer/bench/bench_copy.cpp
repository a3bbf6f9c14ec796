// Times the engine's copy of one large file against cp of the same file.
// Usage: bench_copy WORK_FOLDER [MIB [RUNS]]
// Runs alternate between the two so that a changing machine load hits both alike; every run
// writes a fresh target, and dirty pages of the run before are flushed outside the timing.
// Qt's own start-up is outside the engine's timing: the figure is the copy's throughput.

#include "installengine.h"
#include "posixfileplacement.h"
#include "posixfoldertree.h"
#include "sendfiletransfer.h"
#include "specialfolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

// Gives an empty path for every special folder; the benchmark sets source and target itself.
class NoFolders : public SpecialFolders
{
public:
    QString folderPath(int) const override { return QString(); }
};

// Writes random data in whole chunks of 1 MiB, so the size is exact only for multiples of that,
// which the caller's shift by 20 ensures.
bool makeSource(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 done = 0; done < bytes; done += chunk.size()) {
        QRandomGenerator::global()->fillRange(
            reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Takes the middle element, index 7 of 15; for an even count it is the upper of the two middle
    // ones. The list must not be empty, which the check for a positive run count guarantees.
    return v[v.size() / 2];
}

void errorToStderr(const QString &message) { std::fprintf(stderr, "%s\n", qPrintable(message)); }

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORK_FOLDER [MIB [RUNS]]\n", argv[0]);
        return 2;
    }
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Text that is not a number converts to 0 and is refused below together with negative values.
    const qint64 mib = argc > 2 ? QByteArray(argv[2]).toLongLong() : 256;
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 15;
    const QString src = work + QStringLiteral("/src/");
    const QString dst = work + QStringLiteral("/dst/");
    const QString name = QStringLiteral("big.bin");
    if (mib <= 0 || runs <= 0 || !QDir().mkpath(src) || !QDir().mkpath(dst)
        || !makeSource(src + name, mib << 20)) {
        std::fprintf(stderr, "cannot prepare %s\n", qPrintable(work));
        return 1;
    }

    std::vector<double> engineTimes, cpTimes;
    bool ok = true;
    // One round more than asked for: 15 runs make 16 rounds. The first failed copy ends both
    // loops.
    for (int run = 0; run < runs + 1 && ok; ++run) {
        // Run 0 warms the page cache and is not counted.
        for (int which = 0; which < 2 && ok; ++which) {
            // With the old target gone, both copies have to create the file anew.
            QFile::remove(dst + name);
            ::sync();
            QElapsedTimer timer;
            timer.start();
            if (which == 0) {
                const NoFolders folders;
                SendfileTransfer transfer;
                PosixFilePlacement placement;
                PosixFolderTree tree(QStringLiteral("/"));
                // Holds plain pointers to the locals above. They are declared before the engine
                // and so are destroyed after it.
                EngineSystem system;
                system.folders = &folders;
                system.transfer = &transfer;
                system.placement = &placement;
                system.tree = &tree;
                InstallEngine engine(system);
                engine.setErrorHandler(&errorToStderr);
                engine.setSourceDir(src);
                engine.setTargetDir(dst);
                engine.setDirList({ QString() });
                // The copy starts only if the check answered 1 for the single file.
                ok = engine.checkFiles({ name }) == 1 && engine.copyFiles(5, 90) == 1;
            } else {
                // Negative results, for a cp that could not start or crashed, count as failures
                // too. The time includes starting the process.
                ok = QProcess::execute(QStringLiteral("cp"), { src + name, dst + name }) == 0;
            }
            const double seconds = timer.nsecsElapsed() / 1e9;
            if (run > 0)
                (which == 0 ? engineTimes : cpTimes).push_back(seconds);
        }
    }
    // Deletes the whole work folder with everything in it, after a failed copy as well, so name a
    // folder that holds nothing else.
    QDir(work).removeRecursively();
    if (!ok) {
        std::fprintf(stderr, "a copy failed\n");
        return 1;
    }

    const double engineMed = median(engineTimes), cpMed = median(cpTimes);
    const auto fastest
        = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("%lld MiB, %d runs each\n", mib, runs);
    // Times are in seconds: 256 MiB at a median of 0.128 s prints as 128.0 ms and 2000 MiB/s.
    std::printf("engine: median %.1f ms (%.0f MiB/s), fastest %.1f ms\n", engineMed * 1e3,
        mib / engineMed, fastest(engineTimes) * 1e3);
    std::printf("cp:     median %.1f ms (%.0f MiB/s), fastest %.1f ms\n", cpMed * 1e3, mib / cpMed,
        fastest(cpTimes) * 1e3);
    // Both copy the same number of bytes, so the throughput ratio is the inverse ratio of the
    // times: 0.10 s for the engine and 0.12 s for cp give 1.20, and above 1 the engine is faster.
    std::printf("engine throughput / cp throughput: %.2f (median), %.2f (fastest)\n",
        cpMed / engineMed, fastest(cpTimes) / fastest(engineTimes));
    return 0;
}
