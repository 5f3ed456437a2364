/*
 * Maintains the companies that invoices are made out to, on top of PartyList's list-and-edit
 * cycle. `options()` sets the list query, the table, the delete messages and the dependent rows
 * deleted with a company, and `searchOptions()` sets up the search by document. The constructor
 * builds and binds the name, document-type and document fields, then ends any edit and shows the
 * current row. While editing, the document box's input mask follows the chosen type. `checkRow`
 * requires a name, a type and a complete document, and `afterWrite` refuses the save when another
 * company holds the same document digits.
 */
#include "CompanyList.h"

#include "CompanyStore.h"
#include "PartySearch.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "invoicing/InvoicedParty.h"
#include "site/FormFields.h"
#include "site/References.h"
#include "site/RowRefusal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace quendra {

using invoicing::InvoicedParty;

namespace {

EditableList::Options options()
{
    EditableList::Options o;
    o.list.objectName = u"TfrmMan_CCMP"_s;
    o.list.caption = u"Mantenimiento - Compañias"_s;
    o.list.selectSql = u"SELECT DAT_CCMP.ID_CCMP, DAT_CCMP.NOM_CCMP, CCMP_TDCL.DSC_TDCL, "
                       "DAT_CCMP.DCL_CCMP FROM DAT_CCMP "
                       "LEFT JOIN CCMP_TDCL ON CCMP_TDCL.ID_TDCL = DAT_CCMP.COD_TDCL"_s;
    o.list.keyColumn = u"ID_CCMP"_s;
    o.list.columns = {{u"ID_CCMP"_s, u"ID#"_s},
                      {u"NOM_CCMP"_s, u"Nombre"_s},
                      {u"DSC_TDCL"_s, u"Tipo de Doc."_s},
                      {u"DCL_CCMP"_s, u"RNC o Cedula"_s}};
    o.table = u"DAT_CCMP"_s;
    o.nothingToEdit = u"No hay Compañias para EDITAR"_s;
    o.nothingToDelete = u"No hay Compañias para ELIMINAR"_s;
    o.deleteQuestion = u"Esta seguro que quiere eleminar este Compañia?\r\n%1"_s;
    o.questionColumn = u"NOM_CCMP"_s;
    o.inUse = u"Este Compañia no se puede eliminar, porque\r\ntiene Referencias relacionadas"_s;
    o.references = References::ofCompany();
    o.dependentsSql = u"DELETE FROM CCMP_DTA WHERE COD_CCMP = ?"_s;
    return o;
}

PartySearch::Options searchOptions()
{
    // The fourth entry is the search box's input mask: empty here, unlike the customer search,
    // which uses the phone mask.
    return {u"TfrmBus_CCMP"_s,
            u"Buscar - Compañia"_s,
            u"RNC o Cedula:"_s,
            QString(),
            u"SELECT ID_CCMP, NOM_CCMP, DCL_CCMP FROM DAT_CCMP"_s,
            {u"NOM_CCMP"_s, u"ID_CCMP"_s},
            u"ID_CCMP"_s,
            {{u"NOM_CCMP"_s, u"Nombre"_s}, {u"DCL_CCMP"_s, u"RNC o Cedula"_s}},
            &InvoicedParty::companyByDocument,
            u"No se encontro ninguna Compañia con ese RNC o Cedula"_s};
}

} // namespace

CompanyList::CompanyList(MainWindowBase *main, QWidget *parent)
    : PartyList(main, options(),
                {u"La ventana de Compañias esta editando otra Compañia; guarde o cancele esa "
                 u"edicion y repita la operacion."_s,
                 true},
                parent)
{
    QWidget *area = fieldArea();
    txtNombre = FormFields::text(area, u"txtNombre"_s, 70, true);
    cbxTipodeDoc = FormFields::combo(area, u"cbxTipodeDoc"_s);
    mskDocumento = FormFields::text(area, u"mskDocumento"_s, 13);
    auto *form = new QFormLayout(area);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Tipo de Doc.:"_s, cbxTipodeDoc);
    form->addRow(u"RNC o Cedula:"_s, mskDocumento);
    fields().text(u"NOM_CCMP"_s, txtNombre);
    fields().lookup(u"COD_TDCL"_s, cbxTipodeDoc, database(),
                    u"SELECT DSC_TDCL, ID_TDCL FROM CCMP_TDCL ORDER BY ID_TDCL"_s);
    // `activated` fires only on a user's choice, so code that sets the combo must call
    // `applyDocumentType` itself, as `openForOrder` does.
    connect(cbxTipodeDoc, &QComboBox::activated, this, &CompanyList::applyDocumentType);
    PartySearch::attach(this, searchOptions);
    resize(760, 560);
    // Starts outside an edit, so the document box is read-only before the first row is shown.
    editEnded(false);
    showCurrent();
}

CompanyList *CompanyList::openForOrder(SalesMainWindow &main, PartyOrigin origin,
                                       const QString &document, int documentType, QObject *screen,
                                       PartyHandback::Callback onSaved)
{
    auto *window = windowForOrder<CompanyList>(main, u"Companias1"_s);
    if (!window || !window->startForOrder({origin, screen, std::move(onSaved)}))
        return nullptr;
    // Only types 1 and 2 are preselected; any other value keeps the new row's type 1 from
    // `newRow`.
    if (documentType == 1 || documentType == 2) {
        FormFields::choose(window->cbxTipodeDoc, documentType);
        // Setting the combo from code emits no `activated`, so the mask and `m_lastType` are
        // brought in line here, before the document is shown.
        window->applyDocumentType();
    }
    // Shown after the mask is set, so the digits are fitted to the mask of the chosen type.
    if (!document.isEmpty())
        FormFields::showMasked(window->mskDocumento, document);
    return window;
}

QVariantMap CompanyList::newRow() const
{
    // A new company starts as type 1 with an empty name and document, so `checkRow` stops it until
    // both are filled in.
    return {{u"NOM_CCMP"_s, QString()},
            {u"COD_TDCL"_s, 1},
            {u"DCL_CCMP"_s, QString()},
            {u"COD_EDM"_s, 0}};
}

void CompanyList::showDocument()
{
    // Recorded from the stored row, so a later change of type can tell whether the box holds a
    // document typed for another type.
    m_lastType = row().value(u"COD_TDCL"_s).toInt();
    mskDocumento->setInputMask(InvoicedParty::documentMask(m_lastType));
    FormFields::showMasked(mskDocumento, row().value(u"DCL_CCMP"_s).toString());
}

void CompanyList::applyDocumentType()
{
    // Outside an edit the box must keep the stored row's mask, set by `showDocument`.
    if (!isEditing())
        return;
    // No selection counts as type 0, which gets its own mask from `documentMask`. For example,
    // going from 1 to 2 clears the box, but choosing 2 again keeps what was typed.
    const int type = cbxTipodeDoc->currentIndex() < 0 ? 0 : cbxTipodeDoc->currentData().toInt();
    if (type != m_lastType) {
        mskDocumento->setInputMask(InvoicedParty::documentMask(type));
        mskDocumento->clear();
    }
    m_lastType = type;
}

void CompanyList::editStarted()
{
    // The mask comes from the stored type before the box becomes writable.
    showDocument();
    mskDocumento->setReadOnly(false);
}

void CompanyList::editEnded(bool saved)
{
    mskDocumento->setReadOnly(true);
    PartyList::editEnded(saved);
}

void CompanyList::rowShown()
{
    showDocument();
}

bool CompanyList::checkRow(RecordBuffer &row)
{
    if (row.value(u"NOM_CCMP"_s).toString().isEmpty()) {
        Messages::error(this, u"Tiene que especificar un Nombre"_s);
        return false;
    }
    if (row.value(u"COD_TDCL"_s).toInt() == 0) {
        Messages::error(this, u"Tiene que especificar el Tipo de Documento"_s);
        return false;
    }
    // Checked against the current mask, so a partly typed RNC or cedula fails here.
    if (!mskDocumento->hasAcceptableInput()) {
        Messages::error(this, u"Tiene que especificar el RNC o Cedula completo"_s);
        return false;
    }
    // The box's text is written back into the row, so `afterWrite` and the stored row see exactly
    // what was typed under the mask.
    row.set(u"DCL_CCMP"_s, FormFields::maskedText(mskDocumento));
    return true;
}

void CompanyList::afterWrite(const RecordBuffer &row, bool created)
{
    Q_UNUSED(created)
    // Asked inside the save, so two stations saving one document at once
    // cannot both pass.
    const QString document = row.value(u"DCL_CCMP"_s).toString();
    // The row's own key is left out, so re-saving a company with its unchanged document does not
    // find the company itself. A match throws `RowRefusal` naming the company that owns the
    // document.
    if (const auto owner = CompanyStore::documentOwner(database(), document, row.key().toInt()))
        throw RowRefusal(u"El RNC o Cedula: "_s + document + u" pertenece,\n\r"_s +
                         u"al Compañia: "_s + *owner);
}

} // namespace quendra
