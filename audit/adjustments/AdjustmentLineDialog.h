#pragma once

#include "adjustments/AdjustmentStore.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace quendra {

class MainWindowBase;

// "Productos": one product line of a shift adjustment, a signed quantity with
// its reasons. A product occurs once per adjustment.
class AdjustmentLineDialog : public QWidget
{
    Q_OBJECT
public:
    // `line` is new (lineId 0, under the editor's working id) or stored.
    AdjustmentLineDialog(MainWindowBase &main, AdjustmentLine line, int adjustmentId, int workingId,
                         QWidget *parent = nullptr);

    int PDT_Ant = 0; // the line's product when the dialog opened
    bool Guard = true;

    const AdjustmentLine &line() const { return m_line; }
    QLineEdit *txtCodigo() const { return m_code; }
    QSpinBox *txtCantidad() const { return m_quantity; }
    QPlainTextEdit *txtObservaciones() const { return m_reasons; }
    QPushButton *cmdBuscar() const { return m_find; }
    QPushButton *cmdAceptar() const { return m_accept; }
    QPushButton *cmdCancelar() const { return m_cancel; }

signals:
    void closed(bool saved);

public slots:
    void findProduct();
    void acceptChanges();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refuse(const QString &text);

    MainWindowBase &m_main;
    AdjustmentLine m_line;
    int m_adjustmentId;
    int m_workingId;
    bool m_saved = false;
    bool m_closedSignalled = false;
    QLineEdit *m_code;
    QPushButton *m_find;
    QSpinBox *m_quantity;
    QPlainTextEdit *m_reasons;
    QPushButton *m_accept;
    QPushButton *m_cancel;
};

} // namespace quendra
