#pragma once

#include "References.h"
#include "RowFields.h"
#include "frame/widgets/MaintenanceList.h"
#include "frame/widgets/RecordBuffer.h"

#include <QWidget>

class QPushButton;

namespace quendra {

class MainWindowBase;

// The maintenance window whose list sits on top and the fields of its current
// row below: "&Agregar" and "&Editar" put the fields in edit mode (the list
// and those buttons locked, "&Guardar" open), "&Guardar" checks and stores the
// row with its change stamp in one transaction, "&Cancelar" drops the edit or,
// outside it, closes the window; closing in edit mode drops the edit too.
// The windows of this family differ in their columns, checks and texts.
class EditableList : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        MaintenanceList::Options list; // objectName, caption, statement, grid columns
        QString table;                 // DAT_SCT
        QString nothingToEdit;         // "No hay Sectores para EDITAR"
        QString nothingToDelete;
        // The delete confirmation, %1 standing for the value of questionColumn.
        QString deleteQuestion;
        QString questionColumn; // a column of the list's statement
        // The refusal while rows of other tables name the record, and those rows.
        QString inUse;
        QList<References::Reference> references;
        // The rows that belong to the record and go with it, by its key
        // ("DELETE FROM CCMP_DTA WHERE COD_CCMP = ?").
        QString dependentsSql;
    };

    EditableList(MainWindowBase *main, Options options, QWidget *parent = nullptr);

    MainWindowBase *mainWindow() const { return m_main; }
    QSqlDatabase database() const;
    MaintenanceList *list() const { return m_list; }
    // The window's fields go here, below the list and its buttons.
    QWidget *fieldArea() const { return m_fieldArea; }
    RowFields &fields() { return m_fields; }
    bool isEditing() const { return m_editing; }
    bool isAdding() const { return m_editing && m_row.isNew(); }
    // The row the fields show, or the one being edited.
    const RecordBuffer &row() const { return m_row; }

    QPushButton *cmdAgregar = nullptr;
    QPushButton *cmdEditar = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdGuardar = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void addNew();
    void editCurrent();
    void saveChanges();
    void cancelChanges();
    void deleteCurrent();
    // The fields follow the list's current row (not while editing).
    void showCurrent();

signals:
    void saved(const QVariant &key, bool created);

protected:
    // The starting values of "&Agregar".
    virtual QVariantMap newRow() const = 0;
    // The window's checks on the row read from the fields, in order; each
    // refusal shows its one message. Last changes to the row go here too.
    virtual bool checkRow(RecordBuffer &row)
    {
        Q_UNUSED(row)
        return true;
    }
    // Inside the save's transaction, right after the row is written (its key
    // set): what must stand or fall with it. A RowRefusal or DbError undoes
    // the save.
    virtual void afterWrite(const RecordBuffer &row, bool created)
    {
        Q_UNUSED(row)
        Q_UNUSED(created)
    }
    // After the commit, edit mode left and the list on the saved row.
    virtual void afterCommit(const QVariant &key, bool created)
    {
        Q_UNUSED(key)
        Q_UNUSED(created)
    }
    // Edit mode began (the row is in the fields), or ended (saved or dropped).
    virtual void editStarted() {}
    virtual void editEnded(bool saved) { Q_UNUSED(saved) }
    // The fields show another row while browsing.
    virtual void rowShown() {}
    // Why the current row cannot be deleted (empty when it can), and the rows
    // that go with it, inside the deletion's transaction; by default what the
    // options say.
    virtual QString deleteRefusal(const QVariant &key);
    virtual void deleteDependents(const QVariant &key);
    // Control that takes the focus when editing starts: the name box.
    virtual QWidget *firstField() const;

    void closeEvent(QCloseEvent *event) override;

private:
    void startEditing();
    void stopEditing(bool saved);
    void lockList(bool locked);

    MainWindowBase *m_main;
    Options m_options;
    MaintenanceList *m_list;
    QWidget *m_fieldArea;
    RowFields m_fields;
    RecordBuffer m_row;
    bool m_editing = false;
};

} // namespace quendra
