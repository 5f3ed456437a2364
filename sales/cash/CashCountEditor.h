#pragma once

#include "CashCountStore.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;

namespace quendra {

class SalesMainWindow;

// "Cuadre de Efectivo": the drawer's cash, payments and card vouchers for one
// count. A generated count takes its shift's balances when first saved; later
// saves change the counted amounts only. Saving prints the count.
class CashCountEditor : public QWidget
{
    Q_OBJECT
public:
    // A new count of the workstation's shift, after the cash-count guard and
    // the checks of what is still open (each refusal shown); nullptr when refused.
    static CashCountEditor *generate(SalesMainWindow &main, QAction *entry);
    // A stored count, valid or voided, edited by the logged-in user; nullptr
    // when it is gone. Throws DbError.
    static CashCountEditor *edit(SalesMainWindow &main, qint64 countId);

    const CashCountRow &row() const { return m_row; }
    bool isGenerating() const { return m_generating; }

    QLineEdit *txtCodigo;
    QLineEdit *txtFecha;
    QLineEdit *txtTurno;
    QLineEdit *txtCaja;
    QLineEdit *txtMontoEfec;
    QLineEdit *txtMontodePag;
    QLineEdit *txtMontoTarj;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

signals:
    void saved(qint64 countId);
    void closed();

public slots:
    void acceptChanges();
    void cancelChanges();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CashCountEditor(SalesMainWindow &main, CashCountRow row, bool generating);
    std::optional<Money> typedAmount(QLineEdit *field);
    bool refusedBeforeSave(const CashCountRow &row);

    SalesMainWindow &m_main;
    CashCountRow m_row;
    bool m_generating;
    bool m_saved = false;
    bool m_closedSignalled = false;
};

} // namespace quendra
