#pragma once

#include "PeriodStatementDef.h"

#include <QVariantMap>

namespace quendra {

class PagedQueryModel;
class RowListModel;

// The period windows that list statements: daily sales, inventory output,
// surcharges, sales per table and the two adjustment lists, one
// implementation over their PeriodStatementDef.
class PeriodStatementWindow : public PeriodWindow
{
    Q_OBJECT
public:
    PeriodStatementWindow(MainWindowBase &main, PeriodStatementDef def, QWidget *parent = nullptr);

    const PeriodStatementDef &definition() const { return m_def; }
    // The grid's model: pages of the statement, or, for a view of local sums,
    // every row held (the other one is null).
    PagedQueryModel *model() const { return m_model; }
    RowListModel *sumsModel() const { return m_sums; }
    QTableView *sideGrid() const { return m_sideGrid; }
    RowListModel *sideModel() const { return m_sideModel; }
    // The rows loaded in the grid.
    int rowCount() const;
    QPushButton *reportButton(int index) const;

public slots:
    void applySurchargeNames(const QString &first, const QString &second);

protected:
    void load(const Period &period) override;
    QString print(int index) override;

private:
    PeriodStatementDef m_def;
    // The rows of a view, its sums in local currency.
    QList<QVariantMap> rowsOf(const PeriodStatementDef::View &view, const Period &period) const;

    PagedQueryModel *m_model = nullptr;
    RowListModel *m_sums = nullptr;
    QTableView *m_sideGrid = nullptr;
    RowListModel *m_sideModel = nullptr;
    QList<QPushButton *> m_buttons;
    QString m_surcharge1 = QStringLiteral("Parametro1");
    QString m_surcharge2 = QStringLiteral("Parametro2");
};

} // namespace quendra
