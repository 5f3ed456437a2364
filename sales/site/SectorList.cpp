/*
 * Builds the sector maintenance window on EditableList: a fixed set of list options, a form whose
 * three controls are bound to DAT_SCT columns through fields(), default values for a new row, and
 * the checks a row must pass before it is saved. The controls are created and bound before
 * showCurrent, so the first row shown fills them.
 */
#include "SectorList.h"

#include "FormFields.h"
#include "References.h"
#include "frame/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Everything the shared list needs to know about sectors, built in the constructor's base
// initialiser.
EditableList::Options options()
{
    EditableList::Options o;
    o.list.objectName = u"TfrmMan_SCT"_s;
    o.list.caption = u"Mantenimiento - Sectores"_s;
    // The left join keeps a sector whose COD_DST matches no SCT_DST row in the list, with an empty
    // Distancia cell.
    o.list.selectSql = u"SELECT DAT_SCT.ID_SCT, DAT_SCT.NOM_SCT, SCT_DST.DSC_DST, "
                       "DAT_SCT.DSC_SCT FROM DAT_SCT "
                       "LEFT JOIN SCT_DST ON SCT_DST.ID_DST = DAT_SCT.COD_DST"_s;
    o.list.keyColumn = u"ID_SCT"_s;
    o.list.columns = {{u"ID_SCT"_s, u"ID#"_s},
                      {u"NOM_SCT"_s, u"Nombre"_s},
                      {u"DSC_DST"_s, u"Distancia"_s},
                      {u"DSC_SCT"_s, u"Descripcion"_s}};
    o.list.searchName = u"TfrmBus_SCT"_s;
    o.list.searchCaption = u"Buscar - Sector"_s;
    o.list.searchLabel = u"ID. Sector:"_s;
    o.table = u"DAT_SCT"_s;
    o.nothingToEdit = u"No hay Sectores para EDITAR"_s;
    o.nothingToDelete = u"No hay Sectores para ELIMINAR"_s;
    o.deleteQuestion = u"Esta seguro que quiere eleminar este Sector?\r\n%1"_s;
    o.questionColumn = u"NOM_SCT"_s;
    o.inUse = u"Este Sector no se puede eliminar, porque\r\ntiene Referencias relacionadas"_s;
    o.references = References::ofSector();
    return o;
}

} // namespace

SectorList::SectorList(MainWindowBase *main, QWidget *parent)
    : EditableList(main, options(), parent)
{
    QWidget *area = fieldArea();
    txtNombre = FormFields::text(area, u"txtNombre"_s, 50, true);
    cbxDistancia = FormFields::combo(area, u"cbxDistancia"_s);
    memDescripcion = FormFields::memo(area, u"memDescripcion"_s, 255);
    auto *form = new QFormLayout(area);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Distancia:"_s, cbxDistancia);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    // The lookup's combo offers DSC_DST and stores ID_DST, listed in ID_DST order.
    fields().text(u"NOM_SCT"_s, txtNombre);
    fields().lookup(u"COD_DST"_s, cbxDistancia, database(),
                    u"SELECT DSC_DST, ID_DST FROM SCT_DST ORDER BY ID_DST"_s);
    fields().memo(u"DSC_SCT"_s, memDescripcion);
    showCurrent();
}

QVariantMap SectorList::newRow() const
{
    // Short distance unless told otherwise: a sector without a class would
    // price its deliveries at nothing.
    return {
        {u"NOM_SCT"_s, QString()}, {u"COD_DST"_s, 1}, {u"DSC_SCT"_s, QString()}, {u"COD_EDM"_s, 0}};
}

bool SectorList::checkRow(RecordBuffer &row)
{
    if (row.value(u"NOM_SCT"_s).toString().isEmpty()) {
        Messages::error(this, u"Tiene que especificar un Nombre"_s);
        return false;
    }
    // A distance the combo does not offer reads back as 0, and so does no choice at all, so both
    // are refused here.
    if (row.value(u"COD_DST"_s).toInt() == 0) {
        Messages::error(this, u"Tiene que especificar la Distancia del Sector"_s);
        return false;
    }
    return true;
}

} // namespace quendra
