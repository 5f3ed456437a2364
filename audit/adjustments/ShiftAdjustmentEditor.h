#pragma once

#include "adjustments/AdjustmentLineDialog.h"
#include "adjustments/AdjustmentStore.h"

#include <QPointer>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quendra {

class AdjustmentLineDialog;
class MainWindowBase;
class RowListModel;
class ShiftChoice;

// "Ajuste de Cuadre de Turno": signed product quantities for one date and
// shift, which every stock figure adds. Lines added while the window is open
// carry its working id until the adjustment is saved; closing without saving
// removes them, while lines modified or removed stay so.
class ShiftAdjustmentEditor : public QWidget
{
    Q_OBJECT
public:
    static ShiftAdjustmentEditor *startNew(MainWindowBase &main);
    // A stored adjustment; nullptr when it is gone. Throws DbError.
    static ShiftAdjustmentEditor *editExisting(MainWindowBase &main, int id);
    ~ShiftAdjustmentEditor() override;

    int DTA_COD = 0; // working id of the lines added here
    int TRN_Ant = 0;
    bool Guard = true;

    const AdjustmentRow &row() const { return m_row; }
    const QList<AdjustmentLine> &lines() const { return m_lines; }
    AdjustmentLineDialog *lineDialog() const { return m_dialog; }
    void selectLine(int row);
    QLineEdit *txtCodigo() const { return m_code; }
    QDateEdit *dtpFecha() const { return m_date; }
    ShiftChoice *cbxTurno() const { return m_shift; }
    QTableView *grdProductos() const { return m_grid; }
    QPushButton *cmdAnadir() const { return m_add; }
    QPushButton *cmdRemover() const { return m_remove; }
    QPushButton *cmdModificar() const { return m_modify; }
    QPushButton *cmdAceptar() const { return m_accept; }
    QPushButton *cmdCancelar() const { return m_cancel; }

signals:
    void closed(bool saved);

public slots:
    bool checkDuplicate();
    void addLine();
    void removeLine();
    void modifyLine();
    void acceptChanges();
    void cancelChanges();
    void reloadLines();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ShiftAdjustmentEditor(MainWindowBase &main, AdjustmentRow row, bool isNew);
    void openDialog(const AdjustmentLine &line);
    void dropWorkingLines();

    MainWindowBase &m_main;
    AdjustmentRow m_row;
    bool m_new;
    bool m_saved = false;
    bool m_closedSignalled = false;
    QList<AdjustmentLine> m_lines;
    RowListModel *m_model;
    QPointer<AdjustmentLineDialog> m_dialog;
    QLineEdit *m_code;
    QDateEdit *m_date;
    ShiftChoice *m_shift;
    QTableView *m_grid;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_modify;
    QPushButton *m_accept;
    QPushButton *m_cancel;
};

} // namespace quendra
