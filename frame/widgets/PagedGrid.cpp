/*
 * Connects a QTableView to a PagedQueryModel. Scroll-bar changes and row insertions are queued to
 * run once the event loop returns, with at most one pending run of each. Reaching the top of the
 * scroll bar fetches the page before and scrolls so the same rows stay on top. Each batch of
 * inserted rows is followed by trimming the window back to MaxRows and widening columns. A failed
 * fetch goes to the model's noteFailure.
 */
#include "PagedGrid.h"

#include "ModelQuery.h"
#include "PagedQueryModel.h"
#include "frame/DbError.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace quendra {

namespace {

// Walks the header in visual order to return the leftmost visible column; gives 0 when every
// column is hidden.
int firstShownColumn(const QTableView &view)
{
    for (int visual = 0; visual < view.horizontalHeader()->count(); ++visual) {
        const int column = view.horizontalHeader()->logicalIndex(visual);
        if (!view.isColumnHidden(column))
            return column;
    }
    return 0;
}

} // namespace

PagedGrid::PagedGrid(QTableView *view, PagedQueryModel *model)
    : QObject(view), m_view(view), m_model(model)
{
    view->setModel(model);
    // Checked once the event loop is back: a reload that resets the scroll bar
    // on its way to another row must not read the page before meanwhile.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_scrollQueued)
            return;
        m_scrollQueued = true;
        QTimer::singleShot(0, this, &PagedGrid::scrolled);
    });
    connect(model, &PagedQueryModel::rowsInserted, this, &PagedGrid::rowsCame);
}

PagedGrid *PagedGrid::of(const QTableView *view)
{
    // The constructor parents the grid to its view, so it is found among the view's direct
    // children; a null view gives null.
    return view ? view->findChild<PagedGrid *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void PagedGrid::scrolled()
{
    m_scrollQueued = false;
    const QScrollBar *bar = m_view->verticalScrollBar();
    if (bar->value() == bar->minimum() && m_model->canFetchBefore())
        fetchBefore();
}

void PagedGrid::fetchBefore()
{
    // The top row is noted before the fetch because inserting `added` rows at 0 moves it to top +
    // added. For example, row 0 becomes row 100 after a page of 100, and scrolling there keeps the
    // view still.
    const int top = std::max(0, m_view->rowAt(0));
    int added = 0;
    try {
        added = m_model->fetchBefore();
    } catch (const DbError &e) {
        m_model->noteFailure(e);
        return;
    }
    if (added > 0)
        m_view->scrollTo(m_model->index(top + added, firstShownColumn(*m_view)),
                         QAbstractItemView::PositionAtTop);
}

void PagedGrid::rowsCame()
{
    if (m_trimQueued)
        return;
    m_trimQueued = true;
    QTimer::singleShot(0, this, [this] {
        trim();
        widenColumns();
    });
}

void PagedGrid::trim()
{
    m_trimQueued = false;
    const int rows = m_model->rowCount();
    const int excess = rows - MaxRows;
    if (excess <= 0)
        return;
    const int top = std::max(0, m_view->rowAt(0));
    const int shownBottom = m_view->rowAt(m_view->viewport()->height() - 1);
    const int bottom = shownBottom < 0 ? rows - 1 : shownBottom;
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    // The rows that may be dropped on each side stop at the current row as well as at the
    // viewport, so the current row is kept.
    const int above = current < 0 ? top : std::min(top, current);
    const int below =
        current < 0 ? rows - 1 - bottom : std::min(rows - 1 - bottom, rows - 1 - current);
    // Trims the side with more spare rows. With 1100 rows, rows 900 to 930 shown and no current
    // row, there are 900 above and 169 below, so the first 100 rows go.
    if (above >= below) {
        const int count = std::min(excess, above);
        m_model->dropFirst(count);
        // Dropping `count` rows above moves the former top row to top - count; scrolling there
        // keeps the shown rows in place.
        if (count > 0)
            m_view->scrollTo(m_model->index(top - count, firstShownColumn(*m_view)),
                             QAbstractItemView::PositionAtTop);
    } else {
        m_model->dropLast(std::min(excess, below));
    }
}

void PagedGrid::widenColumns()
{
    const QHeaderView *header = m_view->horizontalHeader();
    const QAbstractItemView *view = m_view; // where the size hint is public
    const int last = header->logicalIndex(header->count() - 1);
    for (int column = 0; column < header->count(); ++column) {
        // The stretched last section, taken in visual order, already fills the remaining width and
        // is left alone.
        if (m_view->isColumnHidden(column) || (column == last && header->stretchLastSection()))
            continue;
        const int wanted = std::min(view->sizeHintForColumn(column), MaxGridColumnWidth);
        if (wanted > m_view->columnWidth(column))
            m_view->setColumnWidth(column, wanted);
    }
}

} // namespace quendra
