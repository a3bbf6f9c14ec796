// The update check's cost for a large installer; run by tools/bench-update.sh, never by the
// test suite.
//   bench_update fetch URL CA.pem PUBLIC.pem   downloads URL and URL.sig as the check does,
//                                              verifies, and prints the wall time and the
//                                              peak memory above idle
//   bench_update verify FILE PUBLIC.pem        only verifies FILE against FILE.sig; exit 0
//                                              when it holds
#include "download.h"
#include "opensslinstallertrust.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("verify"))
        return OpenSslInstallerTrust(readFile(args[3])).verify(args[2]) ? 0 : 1;
    if (args.size() != 5 || args[1] != QLatin1String("fetch")) {
        std::fprintf(stderr,
            "usage: bench_update fetch URL CA.pem PUBLIC.pem\n"
            "       bench_update verify FILE PUBLIC.pem\n");
        return 2;
    }

    OpenSslInstallerTrust trust(readFile(args[4]));
    Download download;
    Download::Settings settings;
    settings.ssl = QSslConfiguration::defaultConfiguration();
    settings.ssl.setCaCertificates(QSslCertificate::fromPath(args[3]));
    settings.isInstaller = [&](const QString &name) { return trust.isInstallerName(name); };
    settings.signatureSuffix = trust.signatureSuffix();
    download.setSettings(settings);

    const long idle = peakKiB();
    QElapsedTimer timer;
    bool verified = false;
    QObject::connect(&download, &Download::downloadCompleted, [&](const QString &file) {
        verified = trust.verify(file);
        std::printf("stored %lld bytes\n", QFileInfo(file).size());
        download.release(file);
        QCoreApplication::quit();
    });
    timer.start();
    download.execute(args[2]);
    // A failed download reports nothing: stop once no transfer is left.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (download.pending() == 0)
            QCoreApplication::quit();
    });
    poll.start(100);
    QCoreApplication::exec();
    std::printf("%s in %lld ms; peak memory %ld KiB, %ld KiB above idle\n",
        verified ? "fetched and verified" : "FAILED", timer.elapsed(), peakKiB(), peakKiB() - idle);
    return verified ? 0 : 1;
}
