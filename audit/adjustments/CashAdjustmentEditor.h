#pragma once

#include "adjustments/AdjustmentStore.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quendra {

class MainWindowBase;
class ShiftChoice;

// "Ajuste de Cuadre de Efectivo": an amount with its reasons for one date and
// shift; one adjustment per date and shift.
class CashAdjustmentEditor : public QWidget
{
    Q_OBJECT
public:
    // A new adjustment dated today, without shift.
    static CashAdjustmentEditor *startNew(MainWindowBase &main);
    // A stored adjustment; nullptr when it is gone. Throws DbError.
    static CashAdjustmentEditor *editExisting(MainWindowBase &main, int id);

    int TRN_Ant = 0; // the shift when the window opened
    bool Guard = true;

    const AdjustmentRow &row() const { return m_row; }
    bool isNew() const { return m_new; }
    QLineEdit *txtCodigo() const { return m_code; }
    QDateEdit *dtpFecha() const { return m_date; }
    QLineEdit *txtMonto() const { return m_amount; }
    QPlainTextEdit *txtObservaciones() const { return m_reasons; }
    ShiftChoice *cbxTurno() const { return m_shift; }
    QPushButton *cmdAceptar() const { return m_accept; }
    QPushButton *cmdCancelar() const { return m_cancel; }

signals:
    void closed(bool saved);

public slots:
    // The date-and-shift check: false (after its message) when another
    // adjustment holds them.
    bool checkDuplicate();
    void acceptChanges();
    void cancelChanges();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CashAdjustmentEditor(MainWindowBase &main, AdjustmentRow row, bool isNew);

    MainWindowBase &m_main;
    AdjustmentRow m_row;
    bool m_new;
    bool m_saved = false;
    bool m_closedSignalled = false;
    QLineEdit *m_code;
    QDateEdit *m_date;
    QLineEdit *m_amount;
    QPlainTextEdit *m_reasons;
    ShiftChoice *m_shift;
    QPushButton *m_accept;
    QPushButton *m_cancel;
};

} // namespace quendra
