#pragma once

#include "PeriodWindow.h"

#include <QSqlDatabase>

namespace quendra {

class RowListModel;

// "Consulta - Inventario - Existencia": every product whose stock on the
// chosen date is not 0, listed or not, by the suite's one stock computation.
class StockOnDateWindow : public PeriodWindow
{
    Q_OBJECT
public:
    explicit StockOnDateWindow(MainWindowBase &main, QWidget *parent = nullptr);

    RowListModel *model() const { return m_model; }
    // The rows of the report DAT_EPDT for the date.
    static QList<QVariantMap> stockRows(const QSqlDatabase &db, const QDate &date);

protected:
    void load(const Period &period) override;
    QString print(int index) override;

private:
    RowListModel *m_model;
};

} // namespace quendra
