// The application table: its columns, its rows and the sizes that keep them readable.

#include "mainwindow.h"

#include "mainwindowform.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace {

// Names of the dynamic properties that hold a cell's value on its label. The picture alone cannot
// be read back, so levelOfRow and alwaysOfRow ask for these.
const char *const kLevelProperty = "MODE";
const char *const kAlwaysProperty = "ALWAYS";

// The caller passes the item to setHorizontalHeaderItem, which takes ownership.
QTableWidgetItem *headerItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::NoItemFlags);
    return item;
}

// Has no parent yet; setCellWidget makes the table its owner.
QLabel *centredLabel()
{
    auto *label = new QLabel();
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The order matters: clear also removes header items, and a header item is accepted only for a
// column that exists, so setColumnCount comes before the headers. The 10 rows are empty and last
// until fillAppTable sets the real count.
void MainWindow::prepareAppTable()
{
    QTableWidget *table = ui->appList;
    table->clear();
    table->setRowCount(10);
    table->verticalHeader()->setSectionsClickable(false);
    table->verticalHeader()->hide();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setColumnCount(3);
    table->setHorizontalHeaderItem(
        0, headerItem(tr("Application"), Qt::AlignLeft | Qt::AlignVCenter));
    table->setHorizontalHeaderItem(1, headerItem(tr("Level"), Qt::AlignHCenter | Qt::AlignVCenter));
    table->setHorizontalHeaderItem(2, headerItem(tr("Mode"), Qt::AlignHCenter | Qt::AlignVCenter));
    table->horizontalHeader()->setSectionsClickable(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

// Rebuilds the rows from apps. Sorting stays off during the loop, since setItem on a sorted table
// could move the row before its other cells are set. Switching it back on sorts at once by name,
// the column chosen with sortByColumn. From then on row i need not show apps.at(i), so entries are
// looked up by name.
void MainWindow::fillAppTable()
{
    QTableWidget *table = ui->appList;
    table->setSortingEnabled(false);
    table->sortByColumn(0, Qt::AscendingOrder);
    table->setRowCount(apps.size());
    for (int i = 0; i < apps.size(); ++i)
        fillRow(i, apps.at(i));
    table->setSortingEnabled(true);
    table->verticalScrollBar()->setValue(0);
    if (table->rowCount() > 0)
        table->selectRow(0);
    updateAddButton();
}

// Call with sorting off: the row must not move while it is filled.
void MainWindow::fillRow(int row, const AppEntry &entry)
{
    QTableWidget *table = ui->appList;
    auto *item = new QTableWidgetItem(entry.name);
    // Leaving out ItemIsEditable keeps the name from being edited in place.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    table->setItem(row, 0, item);
    // The label must be in the cell before setLevelCell runs, because putPicture does nothing
    // without one; the same holds for column 2.
    table->setCellWidget(row, 1, centredLabel());
    setLevelCell(row, entry.level);
    table->setCellWidget(row, 2, centredLabel());
    setModeCell(row, entry.always);
}

namespace {

// Sets the picture and the value it stands for together, so the two cannot drift apart. A cell
// without a label is left alone.
void putPicture(QTableWidget *table, int row, int column, const QIcon &icon, const char *property,
    const QVariant &value)
{
    auto *label = qobject_cast<QLabel *>(table->cellWidget(row, column));
    if (!label)
        return;
    const int height = table->rowHeight(row);
    // The picture leaves 12 pixels of the row height free but never falls below 16: a height of 30
    // gives 18, 28 gives 16, and 20 also gives 16.
    const int side = height >= 28 ? height - 12 : 16;
    label->setPixmap(icon.pixmap(QSize(64, 64), QIcon::Normal, QIcon::Off)
                         .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    label->setProperty(property, value);
}

} // namespace

// A level outside 1 to 3 is shown green and stored as 0; 7, for example, reads back from
// levelOfRow as 0.
void MainWindow::setLevelCell(int row, int level)
{
    IconId id = IconId::StatusGreen;
    switch (level) {
    case 1:
        id = IconId::StatusBlue;
        break;
    case 2:
        id = IconId::StatusOrange;
        break;
    case 3:
        id = IconId::StatusRed;
        break;
    default:
        level = 0;
        break;
    }
    putPicture(ui->appList, row, 1, m_context.icons.icon(id), kLevelProperty, level);
}

void MainWindow::setModeCell(int row, bool always)
{
    putPicture(ui->appList, row, 2,
        m_context.icons.icon(always ? IconId::ModeAlways : IconId::ModeForeground), kAlwaysProperty,
        always);
}

// The widths follow the window's font and the translated headings, so they are worked out here and
// not fixed once. The minimum height fits the header and ten rows: with a header of 25 and rows of
// 30 it is 25 + 300 + 2 = 327.
void MainWindow::resizeEvent(QResizeEvent *event)
{
    QTableWidget *table = ui->appList;
    const QFontMetrics metrics(font());
    const int widths[] = { 40 * metrics.averageCharWidth(),
        metrics.horizontalAdvance(tr("Level")) + 20, metrics.horizontalAdvance(tr("Mode")) + 20 };
    for (int column = 0; column < 3; ++column)
        table->setColumnWidth(column, widths[column]);
    table->setMinimumWidth(
        widths[0] + widths[1] + widths[2] + table->verticalScrollBar()->sizeHint().width() + 2);
    table->setMinimumHeight(table->horizontalHeader()->height() + 10 * table->rowHeight(0) + 2);
    equalizeButtons(buttons());
    WinDialog::resizeEvent(event);
}

int MainWindow::levelOfRow(int row) const
{
    const QWidget *label = ui->appList->cellWidget(row, 1);
    return label ? label->property(kLevelProperty).toInt() : 0;
}

// A row without a label counts as "always", while levelOfRow answers 0 for one.
bool MainWindow::alwaysOfRow(int row) const
{
    const QWidget *label = ui->appList->cellWidget(row, 2);
    return label ? label->property(kAlwaysProperty).toBool() : true;
}

// Returns the first entry with exactly this name, or null. The pointer leads into apps itself:
// changes made through it reach the list, and it should not be kept once entries are added or
// removed.
AppEntry *MainWindow::findEntry(const QString &name)
{
    const auto it = std::find_if(
        apps.begin(), apps.end(), [&](const AppEntry &entry) { return entry.name == name; });
    return it == apps.end() ? nullptr : &*it;
}

// Only column 0 holds items, the other columns being label widgets, so a match is an application
// name. When there is none, the selection stays as it was.
void MainWindow::selectRowOf(const QString &name)
{
    const QList<QTableWidgetItem *> found
        = ui->appList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        ui->appList->selectRow(found.first()->row());
}

// At MaxApplications entries the button is disabled, so this must run again whenever the size of
// apps changes.
void MainWindow::updateAddButton() { ui->addButton->setEnabled(apps.size() < MaxApplications); }
