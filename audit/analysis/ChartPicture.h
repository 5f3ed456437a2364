#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

class QChart;

namespace quendra {

// A bar chart: one bar set per series, one group of bars per category.
struct BarChartData
{
    QString title;
    QStringList categories;
    QList<QPair<QString, QList<double>>> series; // name, one value per category
    double maximum = 0;                          // 0: from the values
};

// The chart itself (the caller owns it) and the same chart as a picture for a report.
QChart *buildBarChart(const BarChartData &data);
QImage chartPicture(const BarChartData &data, const QSize &size = QSize(640, 360));

} // namespace quendra
