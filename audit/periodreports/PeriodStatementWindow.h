#pragma once

#include "PeriodStatementDef.h"

class QSqlQueryModel;

namespace quendra {

class PagedQueryModel;

// The period windows that list statements: daily sales, inventory output,
// surcharges, sales per table and the two adjustment lists, one
// implementation over their PeriodStatementDef.
class PeriodStatementWindow : public PeriodWindow
{
    Q_OBJECT
public:
    PeriodStatementWindow(MainWindowBase &main, PeriodStatementDef def, QWidget *parent = nullptr);

    const PeriodStatementDef &definition() const { return m_def; }
    PagedQueryModel *model() const { return m_model; }
    QTableView *sideGrid() const { return m_sideGrid; }
    QSqlQueryModel *sideModel() const { return m_sideModel; }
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
    PagedQueryModel *m_model;
    QTableView *m_sideGrid = nullptr;
    QSqlQueryModel *m_sideModel = nullptr;
    QList<QPushButton *> m_buttons;
    QString m_surcharge1 = QStringLiteral("Parametro1");
    QString m_surcharge2 = QStringLiteral("Parametro2");
};

} // namespace quendra
