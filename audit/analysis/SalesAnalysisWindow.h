#pragma once

#include "analysis/SalesAnalysis.h"
#include "periodreports/PeriodWindow.h"

class QChartView;

namespace quendra {

class RowListModel;
struct BarChartData;

// "Consulta - Ventas - Analisis": the one row of local against delivery
// figures, with their shares as a bar chart beside it.
class SalesAnalysisWindow : public PeriodWindow
{
    Q_OBJECT
public:
    explicit SalesAnalysisWindow(MainWindowBase &main, QWidget *parent = nullptr);

    const SalesAnalysisResult &result() const { return m_result; }
    RowListModel *model() const { return m_model; }
    QChartView *chartView() const { return m_chart; }
    static BarChartData chartData(const SalesAnalysisResult &result);

protected:
    void load(const Period &period) override;
    QString print(int index) override;

private:
    RowListModel *m_model;
    QChartView *m_chart;
    SalesAnalysisResult m_result;
};

} // namespace quendra
