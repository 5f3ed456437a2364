/*
 * A maintenance window for units of measure: a grid over a read-only query model, three fields
 * that mirror the current row, and five buttons. Browsing and editing are two modes, switched by
 * inciar_modifi and terminar_modifi. m_editing gates every handler and stops showCurrent from
 * overwriting typed text. Saves and deletes go through UnitStore, after which reload requeries the
 * model and moves back to a given unit or to the first row. Database errors are shown as messages
 * and leave the window in its current mode.
 */
#include "units/UnitList.h"

#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/TextLimit.h"
#include "frame/UppercaseEdit.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/WindowOpener.h"
#include "schema/ColumnLimits.h"
#include "units/UnitStore.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

UnitList::UnitList(MainWindowBase *main, QWidget *parent)
    : QWidget(parent), m_main(main), m_model(new QSqlQueryModel(this))
{
    setObjectName(u"TfrmMan_UND"_s);
    setWindowTitle(u"Mantenimiento - Unidades de Medida"_s);
    resize(465, 273);
    grdProductos = new QTableView(this);
    grdProductos->setObjectName(u"grdProductos"_s);
    setUpGrid(*grdProductos);
    grdProductos->setModel(m_model);
    buildFields();
    // The grid's selection model only exists once a model is set, so this connect must follow
    // setModel.
    connect(grdProductos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &UnitList::showCurrent);
    // Loading with id 0 selects the first row. terminar_modifi then starts the window in browse
    // mode with read-only fields.
    reload(0);
    terminar_modifi();
}

void UnitList::buildFields()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdProductos, 1);
    auto *form = new QFormLayout;
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(u"txtNombre"_s);
    // Each field's maximum length comes from the width of its DAT_UND column.
    txtNombre->setMaxLength(schema::textWidth("DAT_UND", "NOM_UND"));
    forceUppercase(txtNombre);
    txtSimbolo = new QLineEdit(this);
    txtSimbolo->setObjectName(u"txtSimbolo"_s);
    txtSimbolo->setMaxLength(schema::textWidth("DAT_UND", "SBL_UND"));
    forceUppercase(txtSimbolo);
    memDescripcion = new QPlainTextEdit(this);
    memDescripcion->setObjectName(u"memDescripcion"_s);
    limitLength(memDescripcion, schema::textWidth("DAT_UND", "DSC_UND"));
    memDescripcion->setMaximumHeight(48);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Simbolo:"_s, txtSimbolo);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    // Each entry holds the address of a button member, its object name, its caption and its
    // handler. The loop creates the button through that address, so the cmd* members are only
    // valid after buildFields has run.
    const QList<std::tuple<QPushButton **, QString, QString, void (UnitList::*)()>> all = {
        {&cmdAgregar, u"cmdAgregar"_s, u"&Agregar"_s, &UnitList::addNew},
        {&cmdEditar, u"cmdEditar"_s, u"&Editar"_s, &UnitList::editCurrent},
        {&cmdGuardar, u"cmdGuardar"_s, u"&Guardar"_s, &UnitList::saveChanges},
        {&cmdCancelar, u"cmdCancelar"_s, u"&Cancelar"_s, &UnitList::cancelChanges},
        {&cmdEliminar, u"cmdEliminar"_s, u"E&liminar"_s, &UnitList::deleteCurrent},
    };
    for (const auto &[slot, name, text, handler] : all) {
        *slot = new QPushButton(text, this);
        (*slot)->setObjectName(name);
        connect(*slot, &QPushButton::clicked, this, handler);
        buttons->addWidget(*slot);
    }
    layout->addLayout(buttons);
}

int UnitList::unitCount() const
{
    // QSqlQueryModel fetches rows lazily, so all rows are fetched first. Otherwise rowCount could
    // report only the first batch.
    fetchAll(*m_model);
    return m_model->rowCount();
}

QVariant UnitList::currentValue(const QString &column) const
{
    const QModelIndex index = grdProductos->currentIndex();
    // With no current row, the result is an invalid QVariant, which reads as 0 or as an empty
    // string.
    if (!index.isValid())
        return {};
    return m_model->record(index.row()).value(column);
}

int UnitList::currentUnitId() const
{
    return currentValue(u"ID_UND"_s).toInt();
}

void UnitList::moveToUnit(int unitId)
{
    // Defaults to the first row and falls back to it when unitId is not found, for example 0. With
    // no rows, nothing is selected.
    const int rows = unitCount();
    int row = rows > 0 ? 0 : -1;
    for (int i = 0; i < rows; ++i) {
        if (m_model->record(i).value(u"ID_UND"_s).toInt() == unitId)
            row = i;
    }
    if (row >= 0)
        grdProductos->setCurrentIndex(m_model->index(row, m_model->record().indexOf(u"ID_UND"_s)));
    // Called directly because setCurrentIndex does not report a row change when the row stays the
    // same, and the fields would then not refresh.
    showCurrent();
}

void UnitList::reload(int keepUnitId)
{
    try {
        loadModel(
            *m_model, m_main->database(),
            u"SELECT ID_UND, NOM_UND, SBL_UND, DSC_UND, COD_EDM FROM DAT_UND ORDER BY ID_UND"_s);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        // After a failed load, the columns are not set up again and no row is selected.
        return;
    }
    showColumns(*grdProductos, *m_model,
                {{u"ID_UND"_s, u"ID#"_s},
                 {u"NOM_UND"_s, u"Nombre"_s},
                 {u"SBL_UND"_s, u"Simbolo"_s},
                 {u"DSC_UND"_s, u"Descripcion"_s}});
    moveToUnit(keepUnitId);
}

void UnitList::showCurrent()
{
    // While editing, a row change must not replace what the user has typed.
    if (m_editing)
        return;
    txtNombre->setText(currentValue(u"NOM_UND"_s).toString());
    txtSimbolo->setText(currentValue(u"SBL_UND"_s).toString());
    memDescripcion->setPlainText(currentValue(u"DSC_UND"_s).toString());
}

void UnitList::inciar_modifi()
{
    m_editing = true;
    // Disabling the grid keeps the current row fixed while editing, and currentValue relies on
    // that row during save. Cancel stays enabled so the user can leave edit mode.
    for (QWidget *w : {static_cast<QWidget *>(grdProductos), static_cast<QWidget *>(cmdAgregar),
                       static_cast<QWidget *>(cmdEditar), static_cast<QWidget *>(cmdEliminar)})
        w->setEnabled(false);
    cmdGuardar->setEnabled(true);
    txtNombre->setReadOnly(false);
    txtSimbolo->setReadOnly(false);
    memDescripcion->setReadOnly(false);
    txtNombre->setFocus();
}

void UnitList::terminar_modifi()
{
    m_editing = false;
    for (QWidget *w : {static_cast<QWidget *>(grdProductos), static_cast<QWidget *>(cmdAgregar),
                       static_cast<QWidget *>(cmdEditar), static_cast<QWidget *>(cmdEliminar)})
        w->setEnabled(true);
    cmdGuardar->setEnabled(false);
    // Outside edit mode the fields only show the current unit.
    txtNombre->setReadOnly(true);
    txtSimbolo->setReadOnly(true);
    memDescripcion->setReadOnly(true);
}

void UnitList::addNew()
{
    if (m_editing)
        return;
    inciar_modifi();
    // An id of 0 makes saveChanges insert a new row instead of updating the current one.
    m_editedUnit = 0;
    txtNombre->clear();
    txtSimbolo->clear();
    memDescripcion->clear();
}

void UnitList::editCurrent()
{
    if (m_editing)
        return;
    if (unitCount() == 0) {
        Messages::information(this, u"No hay Unidades de Medida para EDITAR"_s);
        return;
    }
    // The unit's id is taken before entering edit mode, while the grid's current row is still that
    // unit.
    m_editedUnit = currentUnitId();
    inciar_modifi();
}

void UnitList::saveChanges()
{
    if (!m_editing)
        return;
    if (txtNombre->text().trimmed().isEmpty()) {
        Messages::error(this, u"Tiene que especificar el Nombre"_s);
        return;
    }
    if (txtSimbolo->text().trimmed().isEmpty()) {
        Messages::error(this, u"Tiene que especificar el Simbolo"_s);
        return;
    }
    // The name and symbol are trimmed; the description is stored exactly as typed. COD_EDM is the
    // stamp read from the current row, which UnitStore::save replaces with a new one.
    UnitRow row{m_editedUnit, txtNombre->text().trimmed(), txtSimbolo->text().trimmed(),
                memDescripcion->toPlainText(), currentValue(u"COD_EDM"_s).toInt()};
    // When adding, the current row belongs to another unit, so its stamp is not carried over.
    if (m_editedUnit == 0)
        row.COD_EDM = 0;
    try {
        UnitStore::save(m_main->database(), row, m_main->IDU_Act);
    } catch (const DbError &e) {
        // The typed values stay on screen for another try.
        Messages::error(this, e.userText());
        return;
    }
    terminar_modifi();
    // UnitStore::save writes a new unit's generated id back into row, so the reload lands on the
    // unit just saved.
    reload(row.ID_UND);
}

void UnitList::cancelChanges()
{
    if (!m_editing) {
        // Outside edit mode, Cancel closes the window.
        closeWindow(this);
        return;
    }
    // Edit mode must end before showCurrent, which does nothing while m_editing is set; this order
    // puts the stored values back.
    terminar_modifi();
    showCurrent();
}

void UnitList::deleteCurrent()
{
    if (m_editing)
        return;
    if (unitCount() == 0) {
        Messages::information(this, u"No hay Unidades de Medida para ELIMINAR"_s);
        return;
    }
    const int unitId = currentUnitId();
    try {
        // The check for products using the unit and the confirmation both come before removal, and
        // any database error in them or in the removal is shown the same way.
        if (UnitStore::usedByProducts(m_main->database(), unitId)) {
            Messages::error(this, u"Esta Unidad de Medida no se puede eliminar, porque\r\n"
                                  "tiene Productos Relacionados"_s);
            return;
        }
        if (!Messages::confirm(this,
                               u"Esta seguro que quiere eleminar esta Unidad de Medida?\r\n"_s +
                                   currentValue(u"NOM_UND"_s).toString()))
            return;
        UnitStore::remove(m_main->database(), unitId, m_main->IDU_Act);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // After a deletion, the grid returns to its first row.
    reload(0);
}

} // namespace quendra
