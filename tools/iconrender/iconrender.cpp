// Build-time renderer: turns the SVG artwork into the PNG and ICO files the programs embed.
//
//   iconrender png <in.svg> <out.png> <width> <height>
//   iconrender ico <in.svg> <out.ico> <size>...
//
// The picture is scaled to fit, keeping its aspect ratio, centred on a transparent canvas.
// Any warning from the SVG parser fails the run, so unsupported markup never ships silently.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

bool g_svgWarning = false;

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(context.category, "qt.svg") == 0)
        g_svgWarning = true;
    // A build machine without a session has no runtime folder; that is no news.
    if (message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

int fail(const QString &message)
{
    std::fprintf(stderr, "iconrender: %s\n", qPrintable(message));
    return 1;
}

QImage render(QSvgRenderer &svg, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    svg.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// An icon group file whose entries are PNG images (understood from Windows Vista on).
QByteArray icoBytes(const QList<QImage> &images)
{
    QByteArray header(6, '\0');
    qToLittleEndian<quint16>(1, header.data() + 2); // type: icon
    qToLittleEndian<quint16>(quint16(images.size()), header.data() + 4);
    QByteArray directory;
    QByteArray data;
    quint32 offset = quint32(6 + 16 * images.size());
    for (const QImage &image : images) {
        const QByteArray png = pngBytes(image);
        QByteArray entry(16, '\0');
        entry[0] = char(image.width() >= 256 ? 0 : image.width());
        entry[1] = char(image.height() >= 256 ? 0 : image.height());
        qToLittleEndian<quint16>(1, entry.data() + 4); // colour planes
        qToLittleEndian<quint16>(32, entry.data() + 6); // bits per pixel
        qToLittleEndian<quint32>(quint32(png.size()), entry.data() + 8);
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        offset += quint32(png.size());
        directory += entry;
        data += png;
    }
    return header + directory + data;
}

int toSize(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 && value <= 4096 ? value : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A build step needs no display; fonts for the logo text come from fontconfig.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(messageHandler);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4 || (args[0] != QLatin1String("png") && args[0] != QLatin1String("ico")))
        return fail(QStringLiteral(
            "usage: iconrender png IN.svg OUT.png W H | ico IN.svg OUT.ico SIZE..."));

    QSvgRenderer svg(args[1]);
    if (!svg.isValid() || g_svgWarning)
        return fail(QStringLiteral("cannot render %1").arg(args[1]));
    svg.setAspectRatioMode(Qt::KeepAspectRatio);

    QByteArray bytes;
    if (args[0] == QLatin1String("png")) {
        const int width = args.size() == 5 ? toSize(args[3]) : 0;
        const int height = args.size() == 5 ? toSize(args[4]) : 0;
        if (!width || !height)
            return fail(QStringLiteral("png needs a width and a height"));
        bytes = pngBytes(render(svg, width, height));
    } else {
        QList<QImage> images;
        for (const QString &arg : args.mid(3)) {
            const int size = toSize(arg);
            if (!size || size > 256)
                return fail(QStringLiteral("bad icon size %1").arg(arg));
            images.append(render(svg, size, size));
        }
        bytes = icoBytes(images);
    }
    if (g_svgWarning)
        return fail(QStringLiteral("%1 uses markup the renderer does not support").arg(args[1]));
    if (bytes.isEmpty() || !writeFile(args[2], bytes))
        return fail(QStringLiteral("cannot write %1").arg(args[2]));
    return 0;
}
