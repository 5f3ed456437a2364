/*
 * Builds a Qt Charts bar chart from BarChartData and renders it off-screen into an image for
 * reports.
 */
#include "ChartPicture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QValueAxis>

namespace quendra {

QChart *buildBarChart(const BarChartData &data)
{
    auto *chart = new QChart;
    chart->setTitle(data.title);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto *series = new QBarSeries;
    // top starts at 0, so the value axis always starts at 0 and negative values never lower it.
    double top = 0;
    for (const auto &[name, values] : data.series) {
        auto *set = new QBarSet(name);
        for (double v : values) {
            *set << v;
            top = std::max(top, v);
        }
        series->append(set);
    }
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->append(data.categories);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto *values = new QValueAxis;
    // A given maximum wins. Otherwise the axis goes 15% above the tallest bar, with at least 5:
    // top 40 gives 46, and top 2 gives 5. applyNiceNumbers then rounds the range to tidy ticks.
    values->setRange(0, data.maximum > 0 ? data.maximum : std::max(5.0, top * 1.15));
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QImage chartPicture(const BarChartData &data, const QSize &size)
{
    // The scene takes ownership of the chart and deletes it when the scene goes out of scope.
    QGraphicsScene scene;
    QChart *chart = buildBarChart(data);
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage starts uninitialised, so it is filled white before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)),
                 QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace quendra
