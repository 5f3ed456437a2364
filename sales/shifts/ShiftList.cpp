/*
 * A browse-and-edit window over the shift table. The grid shows the rows from listSql, and the
 * fields below mirror the current row until Agregar or Editar switches to edit mode. m_editing
 * gates every action. addNew and editCurrent fill m_edited and enter edit mode. saveChanges copies
 * the fields into a copy of m_edited and calls ShiftStore::save, and reload then refreshes the
 * grid and keeps the saved shift current. Times pass through ShiftTimeText, both in the grid cells
 * and in the fields.
 */
#include "ShiftList.h"

#include "ShiftTimeText.h"
#include "cash/ValueTextDelegate.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/TextLimit.h"
#include "frame/UppercaseEdit.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/WindowOpener.h"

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

ShiftList::ShiftList(MainWindowBase &main, QWidget *parent)
    : QWidget(parent), m_main(main), m_model(new QSqlQueryModel(this))
{
    setObjectName(u"TfrmMan_TRN"_s);
    setWindowTitle(u"Mantenimiento - Turnos"_s);
    grdTurnos = new QTableView(this);
    grdTurnos->setObjectName(u"grdTurnos"_s);
    setUpGrid(*grdTurnos);
    grdTurnos->setModel(m_model);
    buildFields();
    // The selection model exists only after setModel, and the fields are built before this
    // connection because showCurrent writes into them.
    connect(grdTurnos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ShiftList::showCurrent);
    // No shift is kept, so the first row becomes current; setEditing(false) then makes the fields
    // read-only and disables Guardar.
    reload(0);
    setEditing(false);
    resize(520, 420);
}

void ShiftList::buildFields()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdTurnos, 1);
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(u"txtNombre"_s);
    txtNombre->setMaxLength(ShiftStore::NameLength);
    forceUppercase(txtNombre);
    // Both time fields share one mask, so parse gets the separators back even when nothing was
    // typed.
    auto timeField = [this](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setInputMask(ShiftTimeText::inputMask());
        return edit;
    };
    txtInicio = timeField(u"txtInicio"_s);
    txtFin = timeField(u"txtFin"_s);
    memObservaciones = new QPlainTextEdit(this);
    memObservaciones->setObjectName(u"memObservaciones"_s);
    limitLength(memObservaciones, ShiftStore::RemarksLength);
    memObservaciones->setMaximumHeight(60);
    auto *form = new QFormLayout;
    form->addRow(u"Nombre:"_s, txtNombre);
    auto *times = new QHBoxLayout;
    times->addWidget(txtInicio);
    times->addWidget(txtFin);
    form->addRow(u"Inicio / Fin:"_s, times);
    form->addRow(u"Observaciones:"_s, memObservaciones);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    // Each entry holds the address of the member to fill, its object name, its caption with the
    // shortcut mark, and its slot; the loop stores each new button through that address.
    const QList<std::tuple<QPushButton **, QString, QString, void (ShiftList::*)()>> all = {
        {&cmdAgregar, u"cmdAgregar"_s, u"&Agregar"_s, &ShiftList::addNew},
        {&cmdEditar, u"cmdEditar"_s, u"&Editar"_s, &ShiftList::editCurrent},
        {&cmdEliminar, u"cmdEliminar"_s, u"E&liminar"_s, &ShiftList::deleteCurrent},
        {&cmdGuardar, u"cmdGuardar"_s, u"&Guardar"_s, &ShiftList::saveChanges},
        {&cmdCancelar, u"cmdCancelar"_s, u"&Cancelar"_s, &ShiftList::cancelChanges},
    };
    for (const auto &[slot, name, text, handler] : all) {
        *slot = new QPushButton(text, this);
        (*slot)->setObjectName(name);
        connect(*slot, &QPushButton::clicked, this, handler);
        buttons->addWidget(*slot);
    }
    layout->addLayout(buttons);
}

int ShiftList::shiftCount() const
{
    // Rows are fetched in full before counting, so the count covers every shift and not just the
    // first batch.
    fetchAll(*m_model);
    return m_model->rowCount();
}

int ShiftList::currentShiftId() const
{
    const QModelIndex index = grdTurnos->currentIndex();
    return index.isValid() ? m_model->record(index.row()).value(u"ID_TRN"_s).toInt() : 0;
}

bool ShiftList::moveToShift(int shiftId)
{
    // shiftCount fetches every row on each pass, so the search reaches shifts past the first
    // batch.
    for (int row = 0; row < shiftCount(); ++row) {
        if (m_model->record(row).value(u"ID_TRN"_s).toInt() == shiftId) {
            grdTurnos->selectRow(row);
            return true;
        }
    }
    return false;
}

void ShiftList::reload(int keepShiftId)
{
    try {
        loadModel(*m_model, m_main.database(), ShiftStore::listSql());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    showColumns(*grdTurnos, *m_model,
                {{u"ID_TRN"_s, u"ID#"_s},
                 {u"NOM_TRN"_s, u"Nombre"_s},
                 {u"INI_TRN"_s, u"Inicio"_s},
                 {u"FIN_TRN"_s, u"Fin"_s}});
    // The stored times are shown in the grid as the same 12-hour text as in the fields; NULL or
    // unreadable values become an invalid QTime and show as blank.
    ValueTextDelegate::apply(*grdTurnos, m_model->record(), {u"INI_TRN"_s, u"FIN_TRN"_s},
                             [](const QVariant &value) {
                                 return ShiftTimeText::shown(ShiftTimeText::fromStored(value));
                             });
    grdTurnos->resizeColumnsToContents();
    // A shift that is not found falls back to the first row; an empty list leaves no current row,
    // and showCurrent then clears the fields.
    if (!moveToShift(keepShiftId) && shiftCount() > 0)
        grdTurnos->selectRow(0);
    showCurrent();
}

void ShiftList::showRow(const ShiftRow &row)
{
    txtNombre->setText(row.name);
    txtInicio->setText(ShiftTimeText::shown(row.start));
    txtFin->setText(ShiftTimeText::shown(row.end));
    memObservaciones->setPlainText(row.remarks);
}

void ShiftList::showCurrent()
{
    // While editing, the fields hold the typed values, and the current row must not overwrite
    // them.
    if (m_editing)
        return;
    const QModelIndex index = grdTurnos->currentIndex();
    if (!index.isValid()) {
        // With no current row, the fields are cleared through an empty ShiftRow: a blank name and
        // invalid times, which show as empty text.
        showRow({});
        return;
    }
    const QSqlRecord r = m_model->record(index.row());
    // The values follow ShiftRow's order: id, name, start, end, remarks and stamp.
    showRow({r.value(u"ID_TRN"_s).toInt(), r.value(u"NOM_TRN"_s).toString(),
             ShiftTimeText::fromStored(r.value(u"INI_TRN"_s)),
             ShiftTimeText::fromStored(r.value(u"FIN_TRN"_s)), r.value(u"OBS_TRN"_s).toString(),
             r.value(u"COD_EDM"_s).toInt()});
}

void ShiftList::setEditing(bool editing)
{
    m_editing = editing;
    // The grid is disabled with the browse buttons, so the current row cannot change during an
    // edit; Cancelar stays enabled in both modes.
    for (QWidget *w :
         std::initializer_list<QWidget *>{grdTurnos, cmdAgregar, cmdEditar, cmdEliminar})
        w->setEnabled(!editing);
    cmdGuardar->setEnabled(editing);
    // Outside edit mode the fields only show the current shift.
    for (QLineEdit *edit : {txtNombre, txtInicio, txtFin})
        edit->setReadOnly(!editing);
    memObservaciones->setReadOnly(!editing);
    if (editing)
        txtNombre->setFocus();
}

void ShiftList::addNew()
{
    if (m_editing)
        return;
    // A fresh row has id 0 and stamp 0, which save treats as an insert.
    m_edited = ShiftRow{};
    setEditing(true);
    showRow(m_edited);
}

void ShiftList::editCurrent()
{
    if (m_editing)
        return;
    // shiftCount reads the whole list, so an empty table gives this message instead of a lookup of
    // whatever currentShiftId returns.
    if (shiftCount() == 0) {
        Messages::information(this, u"No hay Turnos para EDITAR"_s);
        return;
    }
    std::optional<ShiftRow> row;
    try {
        // As stored now: its change stamp is checked when it is saved.
        row = ShiftStore::byId(m_main.database(), currentShiftId());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // The row was deleted after the grid was loaded, so the grid is reloaded and edit mode is not
    // entered.
    if (!row) {
        Messages::information(this, u"Este Turno fue eliminado en otra estacion."_s);
        reload(0);
        return;
    }
    m_edited = *row;
    showRow(m_edited);
    setEditing(true);
}

std::optional<QTime> ShiftList::typedTime(QLineEdit *field, const QString &caption, bool *ok)
{
    // A blank field is accepted and gives no time; saveChanges then keeps an invalid QTime, which
    // ShiftTimeText::stored writes as NULL.
    bool blank = false;
    const std::optional<QTime> time = ShiftTimeText::parse(field->text(), &blank);
    *ok = time || blank;
    // Only text that is neither blank nor a valid 12-hour time is reported, for example 13:00:00
    // PM or 07:60:00 AM.
    if (!*ok) {
        Messages::error(this,
                        u"La hora de %1 no es valida: escribala como 07:00:00 AM."_s.arg(caption));
        field->setFocus();
    }
    return time;
}

void ShiftList::saveChanges()
{
    if (!m_editing)
        return;
    // The save works on a copy of m_edited, so a failed check or save leaves the original id and
    // stamp for the next try.
    ShiftRow row = m_edited;
    row.name = txtNombre->text();
    // Checked here so that an empty name keeps edit mode without opening a transaction; save
    // checks it again.
    if (ShiftStore::normalizedName(row.name).isEmpty()) {
        Messages::error(this, u"Tiene que especificar el Nombre"_s);
        return;
    }
    bool ok = false;
    // The flag, not the optional, tells blank from invalid: a blank field gives nullopt with ok
    // set to true.
    row.start = typedTime(txtInicio, u"Inicio"_s, &ok).value_or(QTime());
    if (!ok)
        return;
    row.end = typedTime(txtFin, u"Fin"_s, &ok).value_or(QTime());
    if (!ok)
        return;
    row.remarks = memObservaciones->toPlainText();
    ShiftStore::SaveResult result = ShiftStore::SaveResult::Saved;
    try {
        // save takes row by reference; on Saved it holds the new id, the normalized name and the
        // new stamp, and reload uses that id.
        result = ShiftStore::save(m_main.database(), row);
    } catch (const DbError &e) {
        // The typed values stay on screen for another try.
        Messages::error(this, e.userText());
        return;
    }
    switch (result) {
    case ShiftStore::SaveResult::Saved:
        break;
    case ShiftStore::SaveResult::EmptyName:
        Messages::error(this, u"Tiene que especificar el Nombre"_s);
        return;
    case ShiftStore::SaveResult::DuplicateName:
        Messages::error(this, u"Ya existe un Turno con el Nombre: "_s +
                                  ShiftStore::normalizedName(row.name));
        return;
    // The typed edit is dropped: edit mode ends, and the reload shows the other station's values.
    case ShiftStore::SaveResult::Changed:
        Messages::warning(this, u"Otra estacion modifico este Turno mientras lo editaba; "
                                "se muestran sus datos actuales."_s);
        break;
    // The reload cannot find the id and falls back to the first row.
    case ShiftStore::SaveResult::Gone:
        Messages::warning(this, u"Este Turno fue eliminado en otra estacion."_s);
        break;
    }
    // Edit mode ends before the reload because showCurrent does nothing while editing.
    setEditing(false);
    reload(row.id);
}

void ShiftList::cancelChanges()
{
    // Outside edit mode Cancelar closes the window; in edit mode it drops the typed values and
    // shows the current row again.
    if (!m_editing) {
        closeWindow(this);
        return;
    }
    setEditing(false);
    showCurrent();
}

void ShiftList::deleteCurrent()
{
    if (m_editing)
        return;
    if (shiftCount() == 0) {
        Messages::information(this, u"No hay Turnos para ELIMINAR"_s);
        return;
    }
    // The id and name come from the current row before the confirmation, so the question names the
    // shift that is about to be removed.
    const int shiftId = currentShiftId();
    const QString name =
        m_model->record(grdTurnos->currentIndex().row()).value(u"NOM_TRN"_s).toString();
    const QString hasInvoices =
        u"Este Turno no se puede eliminar, porque\r\ntiene Facturas Relacionadas"_s;
    try {
        // Checked before asking, so a shift with invoices is refused without a question; remove
        // checks again inside its transaction in case an invoice arrived while the question was
        // open.
        if (ShiftStore::hasInvoices(m_main.database(), shiftId)) {
            Messages::error(this, hasInvoices);
            return;
        }
        if (!Messages::confirm(this, u"Esta seguro que quiere eliminar este Turno?\r\n"_s + name))
            return;
        if (ShiftStore::remove(m_main.database(), shiftId) ==
            ShiftStore::RemoveResult::HasInvoices) {
            Messages::error(this, hasInvoices);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Both Removed and Gone reach the reload, which shows the list as it now stands, starting from
    // the first row.
    reload(0);
}

} // namespace quendra
