// Turns a user's manual written in Markdown into an A4 PDF: a title page with the contents, then
// the text with its pictures, each chapter (level-2 heading) on a new page, page numbers in the
// footer. Build tool, not part of the shipped programs.
//
//   manualpdf --images DIR --footer "Page %1 of %2" --contents "Contents"
//             [--subtitle TEXT] [--cover PNG] INPUT.md OUTPUT.pdf
//
// The first level-1 heading is the title; the text is set in DejaVu Sans, which QPdfWriter
// embeds as a font subset.
#include <QAbstractTextDocumentLayout>
#include <QCommandLineParser>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cstdio>

namespace {

const char kFamily[] = "DejaVu Sans";
const char kMonoFamily[] = "DejaVu Sans Mono";
const qreal kBodyPoints = 10.5;

// One line of the contents list: filled by chapters() and printed by drawTitlePage(), which turns
// the page into the number printed in the footer.
struct Chapter
{
    QString title;
    int page = 0; // counted from the first text page, 1-based
};

// Returns the exit code, so main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "manualpdf: %s\n", qPrintable(message));
    return 1;
}

// Takes the first level-1 heading out of the text: it goes on the title page.
QString takeTitle(QString *markdown)
{
    // The space in the prefix matters: "## Setup" does not start with "# ", so deeper headings are
    // passed over. The two characters of the prefix are cut from the title.
    QStringList lines = markdown->split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("# "))) {
            const QString title = lines.takeAt(i).mid(2).trimmed();
            *markdown = lines.join(QLatin1Char('\n'));
            return title;
        }
    // Without such a heading the title is empty and the text stays as it was.
    return QString();
}

// A picture sits in the text as a fragment of its own with an image format, so looking at the
// fragments' formats is enough. Both styleBlocks() and keepHeadingsWithText() depend on this test.
bool holdsImage(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            return true;
    return false;
}

// Headings in bold DejaVu Sans at fixed sizes, code in the mono face, no picture wider than the
// text. Margins, borders and picture sizes are in screen pixels (1/96 inch): the layout scales
// them to the PDF's resolution.
void styleBlocks(QTextDocument &document, qreal textWidth)
{
    // Point sizes indexed by heading level. Entry 0 is a filler, as level 0 means body text and
    // never gets here.
    const qreal headingPoints[] = { 0, 20, 15, 12.5, 11, 10.5, 10.5 };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat blockFormat = block.blockFormat();
        // Level 0 marks a block that is not a heading.
        const int level = blockFormat.headingLevel();
        if (level > 0) {
            blockFormat.setTopMargin(level == 2 ? 24 : 12);
            blockFormat.setBottomMargin(6);
            cursor.setBlockFormat(blockFormat);
            cursor.select(QTextCursor::BlockUnderCursor);
            QTextCharFormat heading;
            heading.setFontFamilies({ QString::fromLatin1(kFamily) });
            heading.setFontPointSize(headingPoints[qMin(level, 6)]);
            heading.setFontWeight(QFont::Bold);
            heading.setForeground(level == 2 ? QColor(0x1f, 0x4e, 0x79) : QColor(0x20, 0x20, 0x20));
            // Merging sets just the properties named above and keeps the others, such as italics
            // or a link.
            cursor.mergeCharFormat(heading);
            // The line's height also follows the block's own character format.
            cursor.mergeBlockCharFormat(heading);
            // Headings are finished here; the line height and fragment handling below is for the
            // other blocks.
            continue;
        }
        // The Markdown import marks the lines of a code block as non-breakable, which is what
        // tells them apart here.
        if (blockFormat.nonBreakableLines()) { // a code block
            blockFormat.setBackground(QColor(0xf2, 0xf2, 0xf2));
            blockFormat.setLeftMargin(8);
        }
        // Picture blocks do not get the proportional line height: it would also scale the line
        // holding the picture, and a picture 400 px high would gain 60 px of empty space.
        if (holdsImage(block)) {
            blockFormat.setAlignment(Qt::AlignHCenter);
            blockFormat.setTopMargin(6);
            blockFormat.setBottomMargin(10);
        } else {
            blockFormat.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
        }
        cursor.setBlockFormat(blockFormat);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // A cursor of its own selects exactly this fragment: the first position sets the
            // anchor, the second extends the selection to the fragment's end.
            QTextCursor span(&document);
            span.setPosition(fragment.position());
            span.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                const QImage picture
                    = document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                          .value<QImage>();
                // main has already refused a document with pictures that do not load. The test
                // also keeps the division below away from a width of 0.
                if (picture.isNull())
                    continue;
                // Screenshots keep their size on screen unless wider than the text.
                const qreal width = qMin<qreal>(picture.width(), textWidth);
                // With the page set up in main the text is about 627 px wide, so a 1200 x 800
                // picture becomes about 627 x 418, while one 300 px wide stays as it is.
                image.setWidth(width);
                image.setHeight(picture.height() * width / picture.width());
                span.setCharFormat(image);
            } else if (format.fontFixedPitch()) {
                // Inline code and code blocks: the format is a copy of the fragment's own, so
                // replacing the family leaves size, weight and colour alone.
                format.setFontFamilies({ QString::fromLatin1(kMonoFamily) });
                span.setCharFormat(format);
            }
        }
    }
}

// Thin grey rules between the cells, a shaded header row.
void styleTables(QTextDocument &document)
{
    // Walks the direct children of the root frame, so a table nested inside another frame is not
    // reached.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        // With collapsed borders neighbouring cells share one rule instead of drawing two side by
        // side.
        format.setBorderCollapse(true);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorder(1);
        format.setBorderBrush(QColor(0xa0, 0xa0, 0xa0));
        format.setCellPadding(5);
        format.setCellSpacing(0);
        format.setTopMargin(4);
        format.setBottomMargin(8);
        table->setFormat(format);
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (row == 0) {
                    // Starting from the cell's present format keeps its other properties; the
                    // shading is added to them.
                    QTextTableCellFormat shaded = cell.format().toTableCellFormat();
                    shaded.setBackground(QColor(0xe4, 0xea, 0xf1));
                    cell.setFormat(shaded);
                }
                // Rows as tight as the text's lines.
                QTextCursor text = cell.firstCursorPosition();
                // The selection runs from the first to the last position in the cell, so a cell of
                // several paragraphs is covered whole.
                text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                // An empty format with three properties set: merging it leaves alignment and the
                // rest alone. It replaces the 115 % line height that styleBlocks() gave these
                // blocks, so styleTables() has to run after it.
                QTextBlockFormat block;
                block.setTopMargin(0);
                block.setBottomMargin(0);
                block.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
                text.mergeBlockFormat(block);
            }
    }
}

// Moves a heading, or a paragraph that leads in to what follows (a picture, or text ending in a
// colon), to the next page when the first
// line after it would not fit below it; a heading directly above it goes along. One move at a
// time, each followed by a full layout: positions further down change with every move. A short
// paragraph split over two pages goes to the next page whole.
bool splitShortParagraph(
    const QTextBlock &block, QAbstractTextDocumentLayout *layout, qreal pageHeight)
{
    // A single line cannot be split, and a paragraph of five lines or more may be. Tables are left
    // to the caller's own rule. A block that already starts a page is refused, or the caller would
    // choose it again and again.
    const QTextLayout *lines = block.layout();
    if (lines->lineCount() < 2 || lines->lineCount() > 4 || QTextCursor(block).currentTable()
        || (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        return false;
    // Block positions count from the top of the whole document, not of a page, while a line's y
    // counts from its block. Their sum divided by the page height gives the page index.
    const qreal top = layout->blockBoundingRect(block).top();
    const QTextLine first = lines->lineAt(0);
    const QTextLine last = lines->lineAt(lines->lineCount() - 1);
    // Compares the pages on which the first and last lines end. The 1 taken off keeps a line
    // ending exactly on the boundary on the upper page: with a page height of 1000, a bottom of
    // 1000 gives page 0 and a bottom of 1040 gives page 1, so that paragraph is split.
    return int((top + first.y() + first.height() - 1) / pageHeight)
        != int((top + last.y() + last.height() - 1) / pageHeight);
}

// Each round scans from the start for the first block to move, gives it a page break and starts
// over; a round that finds none ends the function. It must run before pages are counted or
// chapters located, as both shift with the breaks set here.
void keepHeadingsWithText(QTextDocument &document, qreal pageHeight)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // Block numbers stay valid as keys because the function changes formats and never adds or
    // removes text.
    QSet<int> movedHere; // block numbers this function sent to a new page
    for (;;) {
        QTextBlock moved;
        for (QTextBlock block = document.begin(); block.isValid() && !moved.isValid();
             block = block.next()) {
            const QTextBlock next = block.next();
            // Tested before the look at the next block, so the last paragraph of the document is
            // covered too.
            if (splitShortParagraph(block, layout, pageHeight)) {
                moved = block;
                break;
            }
            if (!next.isValid())
                break;
            // Three cases lead in to the next block: a heading, any block directly before a
            // picture, and a text ending in a colon.
            const bool leadIn = block.blockFormat().headingLevel() > 0 || holdsImage(next)
                || block.text().trimmed().endsWith(QLatin1Char(':'));
            if (!leadIn)
                continue;
            // Already the first on its page, so there is no space above it to gain. This also ends
            // the matter for a table taller than a page, which would never fit below its lead-in.
            if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QRectF heading = layout->blockBoundingRect(block);
            const QRectF after = layout->blockBoundingRect(next);
            // A block without lines yields an invalid QTextLine; its top edge then stands in for
            // the bottom of the first line.
            const QTextLine line
                = next.layout()->lineCount() > 0 ? next.layout()->lineAt(0) : QTextLine();
            qreal lineBottom = after.top() + (line.isValid() ? line.y() + line.height() : 0);
            // A table is kept whole with what leads in to it.
            if (QTextTable *table = QTextCursor(next).currentTable())
                lineBottom = layout->frameBoundingRect(table).bottom();
            // Same page, nothing to do. With a page height of 1000, a heading at 950 and a line
            // bottom of 1030 give pages 0 and 1, so the heading moves; a line bottom of 1000 still
            // counts as page 0.
            if (int(heading.top() / pageHeight) == int((lineBottom - 1) / pageHeight))
                continue;
            // For a heading, a sentence ending in a colon and then a picture, the sentence is
            // found first, but the break goes before the heading so that it is not left behind
            // alone.
            QTextBlock start = block;
            if (block.previous().isValid() && block.previous().blockFormat().headingLevel() > 0)
                start = block.previous();
            // A heading already at the top of its page cannot go further: moving it again would
            // change nothing and never end.
            if (start.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            moved = start;
        }
        if (!moved.isValid())
            return;
        // Taken from the block's present format, so the margins and line height from styleBlocks()
        // survive the change.
        QTextBlockFormat format = moved.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(moved).setBlockFormat(format);
        // What an earlier move put on a new page follows this block there now.
        for (QTextBlock after = moved.next();
             after.isValid() && after.blockNumber() <= moved.blockNumber() + 2;
             after = after.next()) {
            // Breaks that this function did not set are left alone.
            if (!movedHere.contains(after.blockNumber()))
                continue;
            // Say block 12 was sent to a new page and block 11 now has to move as well: if 12 kept
            // its break, 11 would stand alone on a page. So 12 goes back to automatic breaking and
            // follows 11.
            QTextBlockFormat follows = after.blockFormat();
            follows.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            QTextCursor(after).setBlockFormat(follows);
            movedHere.remove(after.blockNumber());
        }
        // Recorded so that a later round can take this break back when a block just above it
        // moves.
        movedHere.insert(moved.blockNumber());
        // The whole document is marked as changed, so that the next round measures positions with
        // the new break in place.
        document.markContentsDirty(0, document.characterCount());
    }
}

// Pictures must be loadable before the document can size them.
QStringList missingImages(QTextDocument &document)
{
    // Holds one entry per failed use, so a picture missing in two places is named twice. Names are
    // resolved against the document's base URL, which must be set before this is called.
    QStringList missing;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (document.resource(QTextDocument::ImageResource, QUrl(name))
                    .value<QImage>()
                    .isNull())
                missing << name;
        }
    return missing;
}

// Needs the final layout, so call it after keepHeadingsWithText(). The top edge divided by the
// page height gives a page index from 0: with a height of 1000, a heading at 2300 has index 2 and
// is on text page 3.
QList<Chapter> chapters(QTextDocument &document, qreal pageHeight)
{
    QList<Chapter> list;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 2)
            list.append(
                { block.text(), int(layout->blockBoundingRect(block).top() / pageHeight) + 1 });
    return list;
}

// Lays the page out from top to bottom: y is the running position, and each part moves it on by
// the space it took. Lengths are in device pixels, with pt turning points into them.
void drawTitlePage(QPainter &painter, const QRectF &page, const QString &title,
    const QString &subtitle, const QImage &cover, const QString &contentsLabel,
    const QList<Chapter> &list, int firstTextPage)
{
    // At the 300 dpi set in main a point is about 4.17 pixels, so the first gap of 60 points is
    // 250 pixels.
    const qreal pt = painter.device()->logicalDpiY() / 72.0; // device pixels per point
    qreal y = page.top() + 60 * pt;
    QFont titleFont(QString::fromLatin1(kFamily));
    titleFont.setPointSizeF(28);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(QColor(0x1f, 0x4e, 0x79));
    const QRectF titleRect(page.left(), y, page.width(), 80 * pt);
    QRectF used;
    // The rectangle really covered comes back in used, so a title that wraps to two lines pushes
    // down what follows.
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title, &used);
    y = used.bottom() + 10 * pt;
    if (!subtitle.isEmpty()) {
        QFont subtitleFont(QString::fromLatin1(kFamily));
        subtitleFont.setPointSizeF(14);
        painter.setFont(subtitleFont);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawText(QRectF(page.left(), y, page.width(), 40 * pt),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle, &used);
        y = used.bottom() + 8 * pt;
    }
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 1.5 * pt));
    painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    y += 30 * pt;

    if (!cover.isNull()) {
        // At its size on screen (96 pixels an inch), smaller when it would not fit.
        QSizeF size = QSizeF(cover.size()) * painter.device()->logicalDpiX() / 96.0;
        // Fitting into the box would also enlarge a small picture; boundedTo() brings it back to
        // its on-screen size. A 200 x 100 cover measures 625 x 312.5 pixels at 300 dpi and stays
        // so, while one of 960 x 960 shrinks from 3000 to about 1087 pixels a side, 35 % of the
        // page height.
        size = size.scaled(QSizeF(page.width(), page.height() * 0.35), Qt::KeepAspectRatio)
                   .boundedTo(size);
        painter.drawImage(
            QRectF(QPointF(page.left() + (page.width() - size.width()) / 2, y), size), cover);
        y += size.height() + 30 * pt;
    }

    QFont headingFont(QString::fromLatin1(kFamily));
    headingFont.setPointSizeF(14);
    headingFont.setBold(true);
    painter.setFont(headingFont);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    // Drawing at a point puts the text's baseline there, not its top, unlike the rectangles used
    // above.
    painter.drawText(QPointF(page.left(), y), contentsLabel);
    y += 22 * pt;
    QFont entryFont(QString::fromLatin1(kFamily));
    entryFont.setPointSizeF(11);
    painter.setFont(entryFont);
    // Measured for the PDF's resolution. Metrics for the screen would give widths far too small,
    // and numbers and dots would land in the wrong place.
    const QFontMetricsF metrics(entryFont, painter.device());
    for (const Chapter &chapter : list) {
        // Chapter pages count from the first text page, printed numbers from the title page: with
        // the text starting on page 2, a chapter on text page 1 is listed as 2, the same number
        // its footer shows.
        const QString number = QString::number(chapter.page + firstTextPage - 1);
        const qreal numberLeft = page.right() - metrics.horizontalAdvance(number);
        painter.drawText(QPointF(page.left(), y), chapter.title);
        // Dotted leader between the title and its page number.
        const qreal dotsFrom = page.left() + metrics.horizontalAdvance(chapter.title) + 6 * pt;
        const qreal dot = metrics.horizontalAdvance(QStringLiteral(". "));
        QString dots;
        // Adds as many dots as fit before a gap of 4 points ahead of the number; a title reaching
        // that far gets none.
        for (qreal x = dotsFrom; x + dot < numberLeft - 4 * pt; x += dot)
            dots += QStringLiteral(". ");
        painter.setPen(QColor(0x90, 0x90, 0x90));
        // Placed from the right, so that the dots end at the same distance from the number on each
        // line, whatever the length of the title.
        painter.drawText(QPointF(numberLeft - 4 * pt - metrics.horizontalAdvance(dots), y), dots);
        painter.setPen(QColor(0x20, 0x20, 0x20));
        painter.drawText(QPointF(numberLeft, y), number);
        y += 18 * pt;
    }
}

} // namespace

// The order of the steps matters: load and check the text, style it, set the page size, move
// headings, and only then count pages and draw. Failures are reported through fail(), before the
// first page is drawn where they can be found early.
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    // Naming a value makes the option expect an argument. The same holds for the four options
    // below.
    const QCommandLineOption imagesOption(
        QStringLiteral("images"), QString(), QStringLiteral("dir"));
    const QCommandLineOption footerOption(
        QStringLiteral("footer"), QString(), QStringLiteral("text"));
    const QCommandLineOption contentsOption(
        QStringLiteral("contents"), QString(), QStringLiteral("text"));
    const QCommandLineOption subtitleOption(
        QStringLiteral("subtitle"), QString(), QStringLiteral("text"));
    const QCommandLineOption coverOption(QStringLiteral("cover"), QString(), QStringLiteral("png"));
    parser.addOptions({ imagesOption, footerOption, contentsOption, subtitleOption, coverOption });
    // Ends the program itself with a message on an unknown option or a missing value.
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return fail(QStringLiteral("usage: manualpdf [options] INPUT.md OUTPUT.pdf"));

    // Qt would quietly substitute another font, and line breaks and page numbers would change with
    // it.
    if (!QFontDatabase::families().contains(QString::fromLatin1(kFamily)))
        return fail(QStringLiteral("the font DejaVu Sans is not installed (fonts-dejavu-core)"));

    // Text mode turns Windows line ends into plain newlines, which takeTitle() splits at.
    QFile input(files.at(0));
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read ") + files.at(0));
    QString markdown = QString::fromUtf8(input.readAll());
    // Has to happen before the text goes into the document, or the title would be printed a second
    // time on the first text page.
    const QString title = takeTitle(&markdown);

    QPdfWriter writer(files.at(1));
    // Set before anything is measured: the point and pixel factors and the page rectangle below
    // follow from it.
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(22, 20, 22, 14), QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("manualpdf"));

    QTextDocument document;
    // Makes the layout measure fonts at the writer's resolution, so the lines it breaks are the
    // lines that get printed.
    document.documentLayout()->setPaintDevice(&writer);
    QFont body(QString::fromLatin1(kFamily));
    body.setPointSizeF(kBodyPoints);
    document.setDefaultFont(body);
    // The slash at the end makes the folder itself the base; without it, relative picture names
    // would resolve against its parent.
    if (parser.isSet(imagesOption))
        document.setBaseUrl(QUrl::fromLocalFile(parser.value(imagesOption) + QLatin1Char('/')));
    document.setMarkdown(markdown);
    const QStringList missing = missingImages(document);
    if (!missing.isEmpty())
        return fail(QStringLiteral("pictures not found: ") + missing.join(QStringLiteral(", ")));

    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    writer.setTitle(title);

    const qreal pt = writer.logicalDpiY() / 72.0;
    const QRect paintRect = writer.pageLayout().paintRectPixels(writer.resolution());
    // The painter's origin is the corner inside the margins, so the page rectangle starts at 0, 0.
    const QRectF page(0, 0, paintRect.width(), paintRect.height());
    const qreal footerHeight = 24 * pt;
    // The height of this area is the unit that splits the document into pages; the same value goes
    // to setPageSize(), keepHeadingsWithText(), chapters() and the drawing loop, and they must
    // agree.
    const QSizeF textPage(page.width(), page.height() - footerHeight);
    // Device pixels per screen pixel, 300 / 96 = 3.125. styleBlocks() works in screen pixels, so
    // the text width of about 1961 is passed as about 627.
    const qreal px = writer.logicalDpiX() / 96.0;
    styleBlocks(document, textPage.width() / px);
    styleTables(document);
    document.setPageSize(textPage);
    // A document has a small margin of its own by default. It would narrow the text below the
    // width that pictures were fitted to.
    QTextFrameFormat rootFormat = document.rootFrame()->frameFormat();
    rootFormat.setMargin(0);
    document.rootFrame()->setFrameFormat(rootFormat);

    keepHeadingsWithText(document, textPage.height());
    const int textPages = document.pageCount();
    // The title page is page 1, which gives 11 pages in total for 10 pages of text.
    const int firstTextPage = 2;
    const int totalPages = textPages + firstTextPage - 1;
    QImage cover;
    if (parser.isSet(coverOption) && !cover.load(parser.value(coverOption)))
        return fail(QStringLiteral("cannot read ") + parser.value(coverOption));

    QPainter painter;
    if (!painter.begin(&writer))
        return fail(QStringLiteral("cannot write ") + files.at(1));
    // Screenshots stay sharp: no JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    drawTitlePage(painter, page, title, parser.value(subtitleOption), cover,
        parser.value(contentsOption), chapters(document, textPage.height()), firstTextPage);

    QFont footerFont(QString::fromLatin1(kFamily));
    footerFont.setPointSizeF(8.5);
    // The title is on the writer's first page, so each text page, the first included, begins with
    // newPage().
    for (int index = 0; index < textPages; ++index) {
        writer.newPage();
        // Clip and shift apply to the text alone; restore() brings back page coordinates for the
        // footer.
        painter.save();
        // Set before the shift, so it is in page coordinates. It keeps content of the next page
        // out of the footer area.
        painter.setClipRect(QRectF(QPointF(0, 0), textPage));
        // The document is one tall strip: moving it up by index page heights brings the wanted
        // part to the top of the sheet, and the rectangle given to drawContents() names that part
        // in document coordinates.
        painter.translate(0, -index * textPage.height());
        document.drawContents(&painter, QRectF(QPointF(0, index * textPage.height()), textPage));
        painter.restore();

        const qreal lineY = page.bottom() - footerHeight + 8 * pt;
        painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0.5 * pt));
        painter.drawLine(QPointF(0, lineY), QPointF(page.width(), lineY));
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.setFont(footerFont);
        // The 24 points of the footer are used up as 8 above the rule, 3 below it and 13 for the
        // text.
        const QRectF footer(0, lineY + 3 * pt, page.width(), footerHeight - 11 * pt);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, title);
        // Each arg() fills the lowest numbered marker left, so "Page %1 of %2" gets the page first
        // and the total second, for example "Page 2 of 11".
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
            parser.value(footerOption).arg(index + firstTextPage).arg(totalPages));
    }
    // The PDF is completed when the painter ends, so success is reported only after this.
    if (!painter.end())
        return fail(QStringLiteral("cannot write ") + files.at(1));
    std::printf("%s: %d pages\n", qPrintable(files.at(1)), totalPages);
    return 0;
}
