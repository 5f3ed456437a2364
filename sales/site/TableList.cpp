/*
 * Dining-room table maintenance on EditableList: it binds a name, a description and two flags to
 * DAT_MSS, and ties a table's life to its accounts. A newly written table gets its ten accounts
 * and a button place. A deletion is refused while an account is in use, and the free accounts go
 * with the table.
 */
#include "TableList.h"

#include "FormFields.h"
#include "TableAccounts.h"
#include "TablePlaces.h"
#include "frame/Clock.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "session/ShiftContext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// No references or in-use text are set here; the accounts check lives in deleteRefusal.
EditableList::Options options()
{
    EditableList::Options o;
    o.list.objectName = u"TfrmMan_MSS"_s;
    o.list.caption = u"Mantenimiento - Mesas"_s;
    o.list.selectSql =
        u"SELECT ID_MSS, NOM_MSS, DSC_MSS, PDP_MSS, APL_MSS, POS_MSS FROM DAT_MSS"_s;
    o.list.keyColumn = u"ID_MSS"_s;
    o.list.columns = {{u"ID_MSS"_s, u"ID#"_s},
                      {u"NOM_MSS"_s, u"Nombre"_s},
                      {u"DSC_MSS"_s, u"Descripcion"_s},
                      {u"POS_MSS"_s, u"Boton"_s}};
    o.list.searchName = u"TfrmBus_MSS"_s;
    o.list.searchCaption = u"Buscar - Mesa"_s;
    o.list.searchLabel = u"ID. Mesa:"_s;
    o.table = u"DAT_MSS"_s;
    o.nothingToEdit = u"No hay Mesas para EDITAR"_s;
    o.nothingToDelete = u"No hay Mesas para ELIMINAR"_s;
    o.deleteQuestion = u"Esta seguro que quiere eleminar esta Mesa?\r\n%1"_s;
    o.questionColumn = u"NOM_MSS"_s;
    return o;
}

} // namespace

TableList::TableList(MainWindowBase *main, QWidget *parent) : EditableList(main, options(), parent)
{
    QWidget *area = fieldArea();
    txtNombre = FormFields::text(area, u"txtNombre"_s, 50, true);
    memDescripcion = FormFields::memo(area, u"memDescripcion"_s, 255);
    chkPickUp = FormFields::check(area, u"chkPickUp"_s, u"Pick Up"_s);
    chkAprcLista = FormFields::check(area, u"chkAprcLista"_s, u"Aprc. en lista"_s);
    auto *form = new QFormLayout(area);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkPickUp);
    flags->addWidget(chkAprcLista);
    flags->addStretch();
    form->addRow(QString(), flags);
    fields().text(u"NOM_MSS"_s, txtNombre);
    fields().memo(u"DSC_MSS"_s, memDescripcion);
    fields().check(u"PDP_MSS"_s, chkPickUp);
    fields().check(u"APL_MSS"_s, chkAprcLista);
    showCurrent();
}

// New tables start listed (APL_MSS 1) and not pick-up (PDP_MSS 0).
QVariantMap TableList::newRow() const
{
    return {{u"NOM_MSS"_s, QString()},
            {u"DSC_MSS"_s, QString()},
            {u"APL_MSS"_s, 1},
            {u"PDP_MSS"_s, 0},
            {u"COD_EDM"_s, 0}};
}

bool TableList::checkRow(RecordBuffer &row)
{
    if (row.value(u"NOM_MSS"_s).toString().isEmpty()) {
        Messages::error(this, u"Tiene que especificar un Nombre"_s);
        return false;
    }
    return true;
}

void TableList::afterWrite(const RecordBuffer &row, bool created)
{
    // Edits of an existing table leave its accounts and button place untouched; only a creation
    // adds them.
    if (!created)
        return;
    // A free account's date is renewed when it is opened; the station's
    // working date only stands in until then.
    QDate workingDate;
    // The date comes from the station's local database. When that database is closed, or the date
    // it gives is invalid, today's date is used instead.
    if (const QSqlDatabase local = mainWindow()->context().local; local.isOpen())
        workingDate = ShiftContext::forTableSales(local, database()).date;
    TableAccounts::create(database(), row.key().toInt(),
                          workingDate.isValid() ? workingDate : Clock::today());
    // Runs after the accounts, on the same key, still inside the table's save.
    TablePlaces::assign(database(), row.key().toInt());
}

QString TableList::deleteRefusal(const QVariant &key)
{
    // Empty text when no account is in use, the in-use refusal otherwise.
    return TableAccounts::anyInUse(database(), key.toInt()) ? TableAccounts::inUseRefusal()
                                                            : QString();
}

void TableList::deleteDependents(const QVariant &key)
{
    // Can still throw RowRefusal when an account was taken between deleteRefusal and this call.
    TableAccounts::remove(database(), key.toInt());
}

} // namespace quendra
