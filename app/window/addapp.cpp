/*
 * Fills a one-column table with process names and keeps the one picked with OK. The constructor
 * prepares the table once and then calls the Refresh slot, so the first list is made the same way
 * as later ones. The button slots are connected by name inside setupUi. OK stores the name before
 * it accepts, so the caller can read it once exec returns.
 */
#include "addapp.h"

#include "addappform.h"
#include "engine.h"
#include "iconprovider.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

AddApp::AddApp(QWidget *parent, const IconProvider &icons, const ProcessList *processes)
    : WinDialog(parent, true)
    , ui(std::make_unique<AddAppForm>())
    , m_processes(processes)
{
    ui->setupUi(this);
    // Must follow setupUi, which sets a font of its own on the dialog.
    if (parent)
        setFont(parent->font());
    setWindowTitle(QStringLiteral("Kelvaro / ") + tr("Add Application"));
    if (icons.iconsInButtons()) {
        const std::pair<QPushButton *, IconId> pictures[]
            = { { ui->refreshButton, IconId::Refresh }, { ui->okButton, IconId::Ok },
                  { ui->cancelButton, IconId::Cancel } };
        for (const auto &[button, id] : pictures) {
            button->setIconSize(buttonIconSize());
            button->setIcon(icons.icon(id));
        }
    }

    QTableWidget *table = ui->appList;
    table->clear();
    table->setRowCount(10);
    table->verticalHeader()->setSectionsClickable(false);
    table->verticalHeader()->hide();
    // Shown even for a short list, to match the width resizeEvent reserves for it.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setColumnCount(1);
    auto *header = new QTableWidgetItem(tr("Active Applications"));
    header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setHorizontalHeaderItem(0, header);
    table->horizontalHeader()->setSectionsClickable(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    adjustSize();
    on_refreshButton_clicked();
}

AddApp::~AddApp() = default;

void AddApp::on_refreshButton_clicked()
{
    QTableWidget *table = ui->appList;
    // Rows filled with sorting on would move under the loop and be overwritten.
    table->setSortingEnabled(false);
    // Sets the column and order by which setSortingEnabled(true) sorts the new rows below.
    table->sortByColumn(0, Qt::AscendingOrder);
    table->setRowCount(0);

    QStringList names;
    QString foreground;
    const int n = snapshotProcesses(m_processes, nullptr, &names, &foreground);
    // A negative count gives an empty table: the row count becomes 0 and the loop does not run.
    table->setRowCount(qMax(n, 0));
    for (int i = 0; i < n; ++i) {
        auto *item = new QTableWidgetItem(names.at(i));
        // Without ItemIsEditable a double click cannot change the name that OK hands back.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table->setItem(i, 0, item);
    }

    table->setSortingEnabled(true);
    table->verticalScrollBar()->setValue(0);
    // Makes the first row after sorting current, so OK works without a click. An empty table gets
    // no current item.
    table->selectRow(0);
}

void AddApp::on_okButton_clicked()
{
    const QTableWidgetItem *current = ui->appList->currentItem();
    // With nothing to choose, OK ends like Cancel.
    if (!current) {
        m_selectedName.clear();
        reject();
        return;
    }
    m_selectedName = current->text();
    accept();
}

void AddApp::on_cancelButton_clicked() { reject(); }

void AddApp::resizeEvent(QResizeEvent *event)
{
    QTableWidget *table = ui->appList;
    table->setColumnWidth(0, 40 * fontMetrics().averageCharWidth());
    table->setMinimumWidth(
        table->columnWidth(0) + table->verticalScrollBar()->sizeHint().width() + 2);
    // Room for seven rows: with rows of 24 pixels and a header of 26, 7 * 24 + 26 + 2 = 196. In an
    // empty table rowHeight(0) is 0, which leaves the header plus 2.
    table->setMinimumHeight(7 * table->rowHeight(0) + table->horizontalHeader()->height() + 2);
    equalizeButtons({ ui->refreshButton, ui->okButton, ui->cancelButton });
    WinDialog::resizeEvent(event);
}
