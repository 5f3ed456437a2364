#pragma once

#include "SalesQueryDef.h"

class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace quendra {

class MainWindowBase;
class ResultRowsModel;

// The sales query windows, all one implementation over the frame's query
// window: the inputs the definition asks for, "&Filtrar" (at opening too, if
// it says so) running its query, a grid over the rows it computed or over its
// list a page at a time, boxes over single figures, and "&Generar Reporte"
// printing every view of the last "&Filtrar".
class SalesQueryWindow : public QueryWindow
{
    Q_OBJECT
public:
    SalesQueryWindow(MainWindowBase &main, SalesQueryDef def, QWidget *parent = nullptr);

    const SalesQueryDef &definition() const { return m_def; }
    // What the inputs say now: dates in order, one day twice.
    SalesQueryInput input() const;
    // The views of the last "&Filtrar".
    const SalesQueryResult &result() const { return m_result; }
    // Every held view a report of the last "&Filtrar" prints (throws DbError).
    SalesViews reportViews() const;
    // The rows the grid shows when they are computed ones.
    QList<QVariantMap> gridRows() const;
    QTableView *grdGrupos() const { return m_groups; }
    QLineEdit *txtTelefono() const { return m_phone; }
    QLineEdit *box(const QString &objectName) const;
    // The PDF the last report left in the report folder, if the settings ask for one.
    const QString &lastReportPdf() const { return m_lastPdf; }

public slots:
    void filter();
    void generateReport() override;
    // Marks the group of "Grupos:"; false when it is not listed.
    bool chooseGroup(int groupId);

protected:
    void showFilterControls(int index) override;
    FilterQuery filterQuery(int index) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addGroups();
    void addPhone();
    void addBoxes();
    void placeInputs();
    void showResult();

    MainWindowBase &m_main;
    SalesQueryDef m_def;
    SalesQueryInput m_input; // of the last "&Filtrar"
    SalesQueryResult m_result;
    ResultRowsModel *m_rows = nullptr;
    QLabel *m_groupsLabel = nullptr;
    QTableView *m_groups = nullptr;
    QSqlQueryModel *m_groupList = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QLineEdit *m_phone = nullptr;
    QList<QPair<QLabel *, QLineEdit *>> m_boxes;
    QString m_lastPdf;
};

} // namespace quendra
