/*
 * Sizes a window's shown grids that have a model: one pass widens columns to fit their headings
 * and part of their content, the other reports the width the widest grid needs plus what the
 * window puts around it.
 */
#include "GridFit.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace quendra {

namespace {

QList<QTableView *> gridsOf(QWidget *window)
{
    QList<QTableView *> grids;
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        // Grids hidden by their own flag, or with no model yet, are left out of both passes.
        if (!grid->isHidden() && grid->model())
            grids.append(grid);
    }
    return grids;
}

} // namespace

void fitColumnsToHeadings(QWidget *window)
{
    for (QTableView *grid : gridsOf(window)) {
        QHeaderView *header = grid->horizontalHeader();
        // The suite's style sheet sets the headings' font and padding.
        header->ensurePolished();
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            // The rows already shown count too, up to a width that leaves
            // room for the other columns.
            const QAbstractItemView *view = grid;
            // Content width is capped at 420 pixels but the heading always fits: a 90-pixel
            // heading over 600-pixel values gives 420, over 60-pixel values gives 90. The call
            // goes through the base class, where sizeHintForColumn is public.
            const int wanted =
                std::max(header->sectionSizeHint(i), std::min(view->sizeHintForColumn(i), 420));
            // Columns only grow here; a section already wider is left as it is.
            if (header->sectionSize(i) < wanted)
                header->resizeSection(i, wanted);
        }
    }
}

int widthForGridColumns(QWidget *window)
{
    int wanted = 0;
    for (QTableView *grid : gridsOf(window)) {
        grid->ensurePolished();
        const QHeaderView *rows = grid->verticalHeader();
        const int columns = grid->horizontalHeader()->length() +
                            (rows->isHidden() ? 0 : rows->sizeHint().width()) +
                            2 * grid->frameWidth() +
                            grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
        // Space the window adds around this grid, taken from the two size hints and clamped so a
        // grid larger than the window adds nothing.
        const int around = std::max(0, window->sizeHint().width() - grid->sizeHint().width());
        wanted = std::max(wanted, columns + around);
    }
    return wanted;
}

} // namespace quendra
