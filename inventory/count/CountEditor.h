#pragma once

#include "count/CountRows.h"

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
class CountLineEditor;

// "Cuadre de Turno": one shift count and its lines. Lines added while the
// window is open carry its working id (DTA_COD) until the count is saved;
// closing without saving removes them.
class CountEditor : public QWidget
{
    Q_OBJECT
public:
    // Starts a new count on the main register's working date with one line per
    // listed product; nullptr (after a message) when it cannot start.
    static CountEditor *startNew(MainWindowBase *main);
    // Opens a stored count for editing; nullptr when it is gone.
    static CountEditor *editCount(MainWindowBase *main, int countId);

    int DTA_COD = 0; // working id of the lines added here
    int TRN_Ant = 0; // the count's shift when the window opened
    bool Guard = true;

    const CountRow &countRow() const { return m_count; }
    const QList<CountLineRow> &lines() const { return m_lines; }
    bool isNewCount() const { return m_new; }
    CountLineEditor *lineEditor() const;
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
    bool checkChosenShift();
    void addLine();
    void removeLine();
    void modifyLine();
    void acceptChanges();
    void cancelChanges();
    void reloadLines();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CountEditor(MainWindowBase *main, const CountRow &count, bool isNew);
    void buildWindow();
    void buildShortcuts();
    void fillShifts();
    void showShift(int shiftId);
    void refuseShift();
    void refuseUnknownShift();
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
    QPointer<CountLineEditor> m_lineEditor;
};

} // namespace quendra
