#pragma once

#include "common/AuditSql.h"
#include "frame/widgets/QueryWindow.h"

class QComboBox;
class QLabel;

namespace quendra {

class MainWindowBase;

// "Consulta - Comprobantes Fiscales (Existencia)": every receipt series with
// the numbers it has left and whether that is enough, all or one type, in the
// order "Organizar:" picks.
class ReceiptStockQuery : public QueryWindow
{
    Q_OBJECT
public:
    enum Filter { Todos, PorTipo };
    enum Order { PorId, PorInicio, PorTipoOrden };

    explicit ReceiptStockQuery(MainWindowBase &main, QWidget *parent = nullptr);

    QComboBox *cbxOrganizar() const { return m_organize; }
    QComboBox *cbxTipo() const { return m_type; }
    QLabel *lblTipo() const { return m_typeLabel; }
    auditsql::Statement statement() const;
    const QString &lastReportPdf() const { return m_lastPdf; }

public slots:
    void generateReport() override;

protected:
    void showFilterControls(int index) override;
    FilterQuery filterQuery(int index) const override;

private:
    MainWindowBase &m_main;
    QComboBox *m_organize;
    QLabel *m_typeLabel;
    QComboBox *m_type;
    QString m_lastPdf;
};

} // namespace quendra
