#pragma once

#include "ModelQuery.h"
#include "PagedQueryModel.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace quendra {

// The rows of filter controls over a query window's grid, a fingertip high.
namespace queryrows {
constexpr int Height = 44;
constexpr int top(int row)
{
    return 4 + row * (Height + 6);
}
// Where the grid starts under `rows` rows of controls.
constexpr int gridTopBelow(int rows)
{
    return top(rows) + 4;
}
} // namespace queryrows

// The query window family: "Ver:" and the filter controls that the chosen
// filter needs, "&Filtrar" (also run at opening), "&Generar Reporte" and the
// window's extra buttons, and a read-only grid at the bottom that reads its
// rows a page at a time as it scrolls.
class QueryWindow : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString objectName;
        QString caption;
        QStringList filters; // the "Ver:" list, in order; none: no "Ver:"
        QString gridName;
        QList<GridColumn> columns;
        QString numberName = QStringLiteral("speNumero");
        int gridTopMargin = queryrows::gridTopBelow(2); // grid height = window height - this
        int reportButtonOffset = 119;                   // "&Generar Reporte" at window width - this
    };

    // A filter's statement with its bound values, and the columns that order
    // its rows (the last one unique; an index should lead with them). Without
    // order columns the grid pages by position.
    struct FilterQuery
    {
        QString sql;
        QVariantList binds;
        QStringList orderColumns = {};

        PageStatement pages() const { return PageStatement(sql, binds, orderColumns); }
    };

    QueryWindow(const QSqlDatabase &db, Options options, QWidget *parent = nullptr);

    QPushButton *addButton(const QString &objectName, const QString &text, int rightOffset);

    QSqlDatabase database() const { return m_db; }
    QComboBox *cbxFiltro() const { return m_filter; }
    QLabel *lblBuscar1() const { return m_label1; }
    QLabel *lblBuscar2() const { return m_label2; }
    QSpinBox *numberField() const { return m_number; }
    QDateEdit *dtpBuscar1() const { return m_date1; }
    QDateEdit *dtpBuscar2() const { return m_date2; }
    QPushButton *cmdFiltrar() const { return m_run; }
    QPushButton *cmdGenerarReporte() const { return m_report; }
    QTableView *grid() const { return m_grid; }
    PagedQueryModel *model() const { return m_model; }
    // The rows loaded in the grid (all of them for a short list).
    int rowCount() const;

public slots:
    void showChosenFilter();
    void runFilter();
    virtual void generateReport() = 0;
    void placeControls();

protected:
    // Called by the window once its own members exist: shows the first
    // filter's controls and runs it.
    void initialize();
    // Shows the controls filter `index` needs (through the helpers below).
    virtual void showFilterControls(int index) = 0;
    virtual FilterQuery filterQuery(int index) const = 0;

    void showNumber(const QString &label, int minimum, int maximum, int value);
    void showDate(const QString &label, const QDate &date);
    void showDateRange(const QString &fromLabel, const QString &toLabel, const QDate &from,
                       const QDate &to);

    void resizeEvent(QResizeEvent *event) override;

private:
    void hideFilterControls();

    QSqlDatabase m_db;
    Options m_options;
    QComboBox *m_filter = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QSpinBox *m_number = nullptr;
    QDateEdit *m_date1 = nullptr;
    QDateEdit *m_date2 = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_report = nullptr;
    QPushButton *m_close = nullptr;
    QTableView *m_grid = nullptr;
    PagedQueryModel *m_model = nullptr;
    QList<QPair<QPushButton *, int>> m_buttons;
};

} // namespace quendra
