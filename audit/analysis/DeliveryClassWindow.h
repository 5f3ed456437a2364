#pragma once

#include "analysis/DeliveryClassDetail.h"
#include "periodreports/PeriodWindow.h"

#include <QPointer>

class QAction;
class QChartView;

namespace quendra {

class DeliveryClassDetail;
class RowListModel;
struct BarChartData;

// "Consulta - Moda": how many delivery orders of the period, and for how
// much, fell in each delivery-time class, with the orders per class as a bar
// chart; "&Ver Detalle" on a class opens its orders and those of the classes after it.
class DeliveryClassWindow : public PeriodWindow
{
    Q_OBJECT
public:
    explicit DeliveryClassWindow(MainWindowBase &main, QWidget *parent = nullptr);

    RowListModel *model() const { return m_model; }
    QChartView *chartView() const { return m_chart; }
    QAction *verDetalle() const { return m_detailEntry; }
    DeliveryClassDetail *detailWindow() const { return m_detail; }
    static BarChartData chartData(const QList<QVariantMap> &summary);

public slots:
    // "&Ver Detalle" for the class of the current row.
    void showDetail();

protected:
    void load(const Period &period) override;
    QString print(int index) override;

private:
    RowListModel *m_model;
    QChartView *m_chart;
    QAction *m_detailEntry;
    QPointer<DeliveryClassDetail> m_detail;
};

} // namespace quendra
