#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Unidades de Medida": the grid of units above fields that
// always show the current unit; the buttons switch between browsing and editing.
class UnitList : public QWidget
{
    Q_OBJECT
public:
    explicit UnitList(MainWindowBase *main, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }
    int unitCount() const;
    // The unit of the grid's current row (0 when there is none).
    int currentUnitId() const;
    void moveToUnit(int unitId);

    QTableView *grdProductos;
    QLineEdit *txtNombre;
    QLineEdit *txtSimbolo;
    QPlainTextEdit *memDescripcion;
    QPushButton *cmdAgregar;
    QPushButton *cmdEditar;
    QPushButton *cmdGuardar;
    QPushButton *cmdCancelar;
    QPushButton *cmdEliminar;

public slots:
    void addNew();
    void editCurrent();
    void saveChanges();
    void cancelChanges();
    void deleteCurrent();

private:
    void buildFields();
    void inciar_modifi();
    void terminar_modifi();
    void reload(int keepUnitId);
    void showCurrent();
    QVariant currentValue(const QString &column) const;

    MainWindowBase *m_main;
    QSqlQueryModel *m_model;
    bool m_editing = false;
    int m_editedUnit = 0; // 0 while a new unit is being added
};

} // namespace quendra
