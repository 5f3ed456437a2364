/*
 * Shows the lines of a sub-customer's last invoice in a read-only grid and can put them on the
 * order again. load finds the invoice, stores it in m_invoice and fills the grid, and orderAgain
 * hands that same m_invoice to LastOrder::orderAgain. "&Aceptar" runs load again, while "&Repetir
 * Pedido" copies the lines, adds their count to m_added and accepts the dialog.
 */
#include "LastOrderDialog.h"

#include "LastOrder.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "keypad/OrderScreenRules.h"
#include "keypad/TouchButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

LastOrderDialog::LastOrderDialog(const OrderEntryContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(OrderScreenRules::of(context.screen).lastOrderName());
    setWindowTitle(u"Clientes (Sub-Cliente) - Ultimo Pedido"_s);
    auto *layout = new QVBoxLayout(this);
    // The six columns follow the order of the cells built in load.
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(u"grdProductos"_s);
    m_grid->setHorizontalHeaderLabels({u"Cantidad:"_s, u"Producto:"_s, u"Precio:"_s, u"Valor:"_s,
                                       u"Comentario:"_s, u"Comentario2:"_s});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setDefaultSectionSize(40);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The product column takes the spare width; the others fit their content.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);
    auto *row = new QHBoxLayout;
    QPushButton *again = bigButton(u"cmdRepetir"_s, u"&Repetir Pedido"_s, this);
    QPushButton *accept = bigButton(u"cmdAceptar"_s, u"&Aceptar"_s, this);
    QPushButton *cancel = bigButton(u"cmdCancelar"_s, u"&Cancelar"_s, this);
    for (QPushButton *b : {again, accept, cancel})
        b->setAutoDefault(false);
    row->addWidget(again);
    row->addStretch();
    row->addWidget(accept);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(again, &QPushButton::clicked, this, &LastOrderDialog::orderAgain);
    // "&Aceptar" reads the invoice again instead of closing the dialog.
    connect(accept, &QPushButton::clicked, this, &LastOrderDialog::refresh);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 480);
}

bool LastOrderDialog::load()
{
    QList<LastOrder::Line> lines;
    try {
        const std::optional<qint64> invoice =
            LastOrder::invoiceOf(m_context.db, m_context.subCustomer);
        if (!invoice) {
            Messages::error(this, u"El Sub-Cliente no ha pedido una Orden anteriormente"_s);
            return false;
        }
        m_invoice = *invoice;
        // Both reads happen inside the try, and the grid is touched only after both succeed, so a
        // failure leaves the rows already shown.
        lines = LastOrder::lines(m_context.db, m_invoice);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    // Setting the row count drops any rows beyond the new count, and every cell of the remaining
    // rows gets a new item below.
    m_grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const LastOrder::Line &l = lines[r];
        const QStringList cells = {
            QString::number(l.quantity), l.name,    l.price.toDisplayString(),
            l.value.toDisplayString(),   l.comment, l.standardCommentName};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The quantity, price and value columns are right-aligned.
            if (c == 0 || c == 2 || c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    return true;
}

void LastOrderDialog::refresh()
{
    // The result is ignored because load has already shown a message for each failure.
    load();
}

void LastOrderDialog::orderAgain()
{
    QString error;
    int added = -1;
    try {
        added = LastOrder::orderAgain(m_context, m_invoice, &error);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // A negative count means the lines were refused with a reason in `error`; a DbError is
    // reported separately above.
    if (added < 0) {
        Messages::warning(this, error);
        return;
    }
    // The count adds up across calls and is read through linesAdded.
    m_added += added;
    accept();
}

} // namespace quendra
