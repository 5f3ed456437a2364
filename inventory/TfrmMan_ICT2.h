#pragma once

#include "CountRows.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace quendra {

class MainWindowBase;
class TfrmMan_PICT2;

// "Cuadre de Turno": one shift count and its lines. Lines added while the
// window is open carry its working id (DTA_COD) until the count is saved;
// closing without saving removes them.
class TfrmMan_ICT2 : public QWidget
{
    Q_OBJECT
public:
    // Starts a new count on the main register's working date with one line per
    // listed product; nullptr (after a message) when it cannot start.
    static TfrmMan_ICT2 *startNew(MainWindowBase *main);
    // Opens a stored count for editing; nullptr when it is gone.
    static TfrmMan_ICT2 *editCount(MainWindowBase *main, int countId);

    int DTA_COD = 0; // working id of the lines added here
    int TRN_Ant = 0; // the count's shift when the window opened
    bool Guard = true;

    const CountRow &countRow() const { return m_count; }
    const QList<CountLineRow> &lines() const { return m_lines; }
    bool isNewCount() const { return m_new; }
    TfrmMan_PICT2 *lineEditor() const;
    MainWindowBase *mainWindow() const { return m_main; }
    void selectLine(int row);

    QLineEdit *txtCodigo;
    QLineEdit *txtFecha;
    QComboBox *cbxTurno;
    QSpinBox *txtIDTurno;
    QTableView *grdProductos;
    QPushButton *cmdAnadir;
    QPushButton *cmdRemover;
    QPushButton *cmdModificar;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

signals:
    void closed(bool saved);

public slots:
    // The shift check; false (after its message) when another count holds the shift.
    bool cbxTurnoChange();
    void cmdAnadirClick();
    void cmdRemoverClick();
    void cmdModificarClick();
    void cmdAceptarClick();
    void cmdCancelarClick();
    void reloadLines();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TfrmMan_ICT2(MainWindowBase *main, const CountRow &count, bool isNew);
    void buildWindow();
    void buildShortcuts();
    void fillShifts();
    void showShift(int shiftId);
    void refuseShift();
    void openLineEditor(const CountLineRow &line, bool adding);
    void lineEditorClosed();
    int currentLine() const;

    MainWindowBase *m_main;
    CountRow m_count;
    bool m_new;
    bool m_saved = false;
    bool m_closedSignalled = false;
    QList<CountLineRow> m_lines;
    QStandardItemModel *m_model;
    QPointer<TfrmMan_PICT2> m_lineEditor;
};

} // namespace quendra
