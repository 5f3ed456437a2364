#pragma once

#include <QObject>

class QTableView;

namespace quendra {

class PagedQueryModel;

// Keeps a grid over a PagedQueryModel reading as it scrolls. The grid asks
// for the next page by itself at the bottom; this reads the page before when
// the grid reaches the top, keeping the rows in view where they were, lets go
// of rows far from the view, so scrolling through a long list holds a bounded
// window of it, and widens columns for wider values that come in.
class PagedGrid : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 1000;

    // Shows the model in the view; lives as long as the view.
    PagedGrid(QTableView *view, PagedQueryModel *model);

    static PagedGrid *of(const QTableView *view);

public slots:
    // The page before the loaded rows, the rows in view staying in view.
    void fetchBefore();
    // Drops the rows beyond MaxRows on the side away from the view and the current row.
    void trim();
    // Widens the shown columns whose new rows need more room (never narrows them).
    void widenColumns();

private:
    void scrolled();
    void rowsCame();

    QTableView *m_view;
    PagedQueryModel *m_model;
    bool m_scrollQueued = false;
    bool m_trimQueued = false;
};

} // namespace quendra
