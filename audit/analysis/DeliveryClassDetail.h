#pragma once

#include "common/Period.h"

#include <QVariantMap>
#include <QWidget>

class QPushButton;
class QTableView;

namespace quendra {

class MainWindowBase;
class PagedQueryModel;

// "Consulta - Moda - Detalles": the orders of one delivery-time class and of
// the classes after it, read a page at a time, and their report.
class DeliveryClassDetail : public QWidget
{
    Q_OBJECT
public:
    // `classes` are the summary rows of the class and of those after it.
    DeliveryClassDetail(MainWindowBase &main, int classId, const Period &period,
                        QList<QVariantMap> classes, QWidget *parent = nullptr);

    PagedQueryModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QPushButton *cmdGenerar() const { return m_report; }
    const QString &lastReportPdf() const { return m_lastPdf; }

public slots:
    void generateReport();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MainWindowBase &m_main;
    int m_classId;
    Period m_period;
    QList<QVariantMap> m_classes;
    PagedQueryModel *m_model;
    QTableView *m_grid;
    QPushButton *m_report;
    QString m_lastPdf;
};

} // namespace quendra
