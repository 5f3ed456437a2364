#pragma once

#include "ShiftStore.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Turnos": the grid of shifts above fields that show the
// current shift; the buttons switch between browsing and editing one shift.
class ShiftList : public QWidget
{
    Q_OBJECT
public:
    explicit ShiftList(MainWindowBase &main, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }
    int shiftCount() const;
    // The ID_TRN of the grid's current row (0 when there is none).
    int currentShiftId() const;
    bool moveToShift(int shiftId);

    QTableView *grdTurnos;
    QLineEdit *txtNombre;
    QLineEdit *txtInicio;
    QLineEdit *txtFin;
    QPlainTextEdit *memObservaciones;
    QPushButton *cmdAgregar;
    QPushButton *cmdEditar;
    QPushButton *cmdEliminar;
    QPushButton *cmdGuardar;
    QPushButton *cmdCancelar;

public slots:
    void addNew();
    void editCurrent();
    void saveChanges();
    void cancelChanges();
    void deleteCurrent();

private:
    void buildFields();
    void setEditing(bool editing);
    void reload(int keepShiftId);
    void showRow(const ShiftRow &row);
    void showCurrent();
    std::optional<QTime> typedTime(QLineEdit *field, const QString &caption, bool *ok);

    MainWindowBase &m_main;
    QSqlQueryModel *m_model;
    bool m_editing = false;
    ShiftRow m_edited; // id 0 while a new shift is being added
};

} // namespace quendra
