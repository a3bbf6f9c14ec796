// Draws every picture of both themes, the mode pictures, the logo and the program icon onto
// one labelled sheet, so the artwork can be judged by eye.
//
//   kelvaro_iconsheet OUT.png [ZOOM]
//
// ZOOM (default 1) enlarges the finished sheet with square pixels, to inspect the 16 px rows.

#include "appstyle.h"
#include "iconprovider.h"

#include <QApplication>
#include <QImage>
#include <QOperatingSystemVersion>
#include <QPainter>
#include <QPushButton>

#include <cstdio>

namespace {

// Looked up by the numeric value of IconId, so the order here must follow that enum. The fixed
// array size makes a surplus name a compile error, but a name left out goes unnoticed.
const char *const names[IconIdCount] = {
    "Ok",
    "Cancel",
    "Close",
    "Exit",
    "Prev",
    "Next",
    "Refresh",
    "Add",
    "Edit",
    "Delete",
    "Help",
    "Info",
    "Update",
    "StatusGreen",
    "StatusBlue",
    "StatusOrange",
    "StatusRed",
    "StatusOff",
    "Configure",
    "PowerOptions",
    "ModeAlways",
    "ModeForeground",
};

// A row holds a 32 px icon and 8 px of space below it; a cell insets its icon by 8 px, so a 32 px
// one ends at 40 of 48.
const int rowHeight = 40;
const int labelWidth = 120;
const int cellWidth = 48;

// A null icon leaves a dash, so a picture lacking in one theme shows up as a gap in the table.
void drawIcon(QPainter &p, const QIcon &icon, int x, int y, int size)
{
    if (icon.isNull()) {
        p.drawText(QRect(x, y, cellWidth, size), Qt::AlignLeft | Qt::AlignVCenter, "-");
        return;
    }
    p.drawPixmap(x, y, icon.pixmap(size, size));
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen while QApplication is constructed, so this has to come first.
    // A value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selectAppStyle();
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kelvaro_iconsheet OUT.png [ZOOM]\n");
        return 1;
    }
    // Text that is not a number converts to 0, so it falls back to 1, as do zero and negative
    // values.
    const int zoom = args.size() > 2 ? qMax(1, args[2].toInt()) : 1;

    // Passing the system version in lets both themes be drawn in one run, whatever system the tool
    // runs on.
    IconProvider classic(QOperatingSystemVersion::Windows7, QIcon());
    IconProvider modern(QOperatingSystemVersion::Windows10, QIcon());
    const IconProvider *themes[2] = { &classic, &modern };

    const QImage logo(QStringLiteral(":/icons/ostrafen.png"));
    const int columns = 2 * 5;
    const int tableWidth = labelWidth + columns * cellWidth;
    const int width = qMax(tableWidth, logo.width() + 20);
    const int tableHeight = 30 + IconIdCount * rowHeight;
    const int buttonsHeight = 2 * 44;
    // After the logo rows 266 px remain for the program icon, enough for a 256 px picture. A
    // change to any vertical step below has to be matched here, or the bottom of the sheet is cut
    // off.
    const int height = tableHeight + buttonsHeight + 20 + logo.height() + 110 + 20 + 270;

    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A size in pixels keeps the labels inside their fixed cells at any screen resolution.
    QFont small = app.font();
    small.setPixelSize(11);
    p.setFont(small);

    // Header: per theme 16 and 32 on light, 16 on white, 16 and 32 on a dark taskbar colour.
    const char *const heads[5] = { "16", "32", "16 white", "16 dark", "32 dark" };
    for (int t = 0; t < 2; ++t) {
        const int x0 = labelWidth + t * 5 * cellWidth;
        p.drawText(QRect(x0, 0, 5 * cellWidth, 14), Qt::AlignCenter, t == 0 ? "Classic" : "Modern");
        for (int c = 0; c < 5; ++c)
            p.drawText(QRect(x0 + c * cellWidth, 14, cellWidth, 14), Qt::AlignCenter, heads[c]);
    }
    for (int i = 0; i < IconIdCount; ++i) {
        const int y = 30 + i * rowHeight;
        p.setPen(Qt::black);
        p.drawText(QRect(4, y, labelWidth, 32), Qt::AlignVCenter, names[i]);
        for (int t = 0; t < 2; ++t) {
            // The cast relies on the ids running from 0 to IconIdCount - 1 without gaps.
            const QIcon icon = themes[t]->icon(IconId(i));
            const int x0 = labelWidth + t * 5 * cellWidth;
            // The 8 px offset centres the 16 px icon on the 32 px one beside it: 8 + 16 + 8.
            drawIcon(p, icon, x0 + 8, y + 8, 16);
            drawIcon(p, icon, x0 + cellWidth + 8, y, 32);
            p.fillRect(x0 + 2 * cellWidth + 4, y + 4, 24, 24, Qt::white);
            drawIcon(p, icon, x0 + 2 * cellWidth + 8, y + 8, 16);
            // One dark strip, 92 px wide, lies behind both of the last two columns.
            p.fillRect(x0 + 3 * cellWidth + 2, y, 2 * cellWidth - 4, 32, QColor(32, 32, 40));
            drawIcon(p, icon, x0 + 3 * cellWidth + 8, y + 8, 16);
            drawIcon(p, icon, x0 + 4 * cellWidth + 8, y, 32);
        }
    }

    // Real push buttons with 16 px icons, as the dialogs and message boxes show them.
    int y = tableHeight + 4;
    for (int t = 0; t < 2; ++t) {
        int x = 4;
        // Paired by index with the captions below; the loop's bound of 8 must change with both
        // lists.
        const IconId ids[] = { IconId::Ok, IconId::Cancel, IconId::Close, IconId::Refresh,
            IconId::Add, IconId::Edit, IconId::Delete, IconId::Configure };
        const char *const texts[]
            = { "OK", "Cancel", "Close", "Refresh", "Add", "Edit", "Delete", "Setup" };
        for (int b = 0; b < 8; ++b) {
            QPushButton button(QString::fromLatin1(texts[b]));
            button.setIcon(themes[t]->icon(ids[b]));
            button.setIconSize(QSize(16, 16));
            // No layout sizes this button, so it must take its own size, after icon and text are
            // set, before it is grabbed. It is never shown.
            button.adjustSize();
            const QPixmap shot = button.grab();
            p.drawPixmap(x, y, shot);
            x += shot.width() + 6;
        }
        y += 44;
    }

    // The logo at full size and as the About box (230 x 80) and the wizard (216 x 70) show it.
    y += 10;
    p.drawImage(10, y, logo);
    y += logo.height() + 10;
    p.drawText(10, y + 10,
        QStringLiteral("logo %1 x %2; About box 230 x 80; wizard 216 x 70")
            .arg(logo.width())
            .arg(logo.height()));
    // The aspect ratio is ignored on purpose here, so any distortion at these two sizes can be
    // seen.
    p.drawImage(10, y + 20, logo.scaled(230, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.drawImage(260, y + 20, logo.scaled(216, 70, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    y += 110 + 20;

    // The program icon in each embedded size.
    const QIcon program = programIcon();
    int x = 10;
    for (const QSize &size : program.availableSizes()) {
        p.drawPixmap(x, y, program.pixmap(size));
        x += size.width() + 12;
    }
    p.end();

    // Scaling without a transformation mode uses the fast one, which repeats pixels instead of
    // blending them.
    const QImage out = zoom == 1 ? sheet : sheet.scaled(sheet.size() * zoom);
    if (!out.save(args[1])) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
