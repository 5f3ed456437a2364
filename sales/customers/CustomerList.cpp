/*
 * Maintains customers and, beside each one, its sub-customers, on top of PartyList's list-and-edit
 * cycle. Sub-customer rows touched during a customer's edit are kept under a working id claimed
 * from CustomerStore when the edit starts. On a save, `afterWrite` settles them with copies of
 * some of the customer's fields; on a cancel, `editEnded` drops them. The add, change and remove
 * buttons work only while editing a customer that is not a system customer, and change and remove
 * refuse the default sub-customer. Receipt type, tax and the two parameter flags are locked unless
 * `USG_Act` is 1, and `checkRow` refuses other users any non-default value there.
 */
#include "CustomerList.h"

#include "CustomerStore.h"
#include "PartySearch.h"
#include "SubCustomerRowEditor.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/WorkingSession.h"
#include "frame/widgets/WindowOpener.h"
#include "invoicing/InvoicedParty.h"
#include "site/FieldChecks.h"
#include "site/FormFields.h"
#include "site/References.h"
#include "site/RowRefusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

EditableList::Options options()
{
    EditableList::Options o;
    o.list.objectName = u"TfrmMan_CLT"_s;
    o.list.caption = u"Mantenimiento - Clientes"_s;
    o.list.selectSql =
        u"SELECT DAT_CLT.ID_CLT, DAT_CLT.NOM_CLT, DAT_CLT.DCL_CLT, DAT_CLT.FNAC_CLT, "
        "DAT_CLT.COD_SCT, DAT_SCT.NOM_SCT, DAT_CLT.COD_PCT, CLT_PCT.DSC_PCT, DAT_CLT.DIR_CLT, "
        "DAT_CLT.TL1_CLT, DAT_CLT.EML_CLT, DAT_CLT.IMP_CLT FROM DAT_CLT "
        "LEFT JOIN DAT_SCT ON DAT_SCT.ID_SCT = DAT_CLT.COD_SCT "
        "LEFT JOIN CLT_PCT ON CLT_PCT.ID_PCT = DAT_CLT.COD_PCT"_s;
    o.list.keyColumn = u"ID_CLT"_s;
    o.list.columns = {{u"ID_CLT"_s, u"ID#"_s},
                      {u"NOM_CLT"_s, u"Nombre"_s},
                      {u"DCL_CLT"_s, u"RNC o Cedula"_s},
                      {u"FNAC_CLT"_s, u"Fch. Nac."_s},
                      {u"COD_SCT"_s, u"Cod. Sector"_s},
                      {u"NOM_SCT"_s, u"Sector"_s},
                      {u"COD_PCT"_s, u"Cod. Prioridad"_s},
                      {u"DSC_PCT"_s, u"Prioridad"_s},
                      {u"DIR_CLT"_s, u"Direccion"_s},
                      {u"TL1_CLT"_s, u"Telefono"_s},
                      {u"EML_CLT"_s, u"E-Mail"_s},
                      {u"IMP_CLT"_s, u"Pag. ITBIS"_s, true}};
    o.table = u"DAT_CLT"_s;
    o.nothingToEdit = u"No hay Clientes para EDITAR"_s;
    o.nothingToDelete = u"No hay Clientes para ELIMINAR"_s;
    o.deleteQuestion = u"Esta seguro que quiere eleminar este Cliente?\r\n%1"_s;
    o.questionColumn = u"NOM_CLT"_s;
    o.inUse = u"Este Cliente no se puede eliminar, porque\r\ntiene Referencias relacionadas"_s;
    o.references = References::ofCustomer();
    o.dependentsSql = u"DELETE FROM CLT_DTA WHERE COD_CLT = ?"_s;
    return o;
}

PartySearch::Options searchOptions()
{
    // Searches by telephone through the phone mask, matching on name, telephone or id.
    return {u"TfrmBus_CLT"_s,
            u"Buscar - Cliente"_s,
            u"Telefono:"_s,
            FormFields::phoneMask(),
            u"SELECT ID_CLT, NOM_CLT, TL1_CLT FROM DAT_CLT"_s,
            {u"NOM_CLT"_s, u"TL1_CLT"_s, u"ID_CLT"_s},
            u"ID_CLT"_s,
            {{u"NOM_CLT"_s, u"Nombre"_s}, {u"TL1_CLT"_s, u"Telefono"_s}},
            &invoicing::InvoicedParty::customerByPhone,
            u"No se encontro al Cliente por el Numero de Telefono"_s};
}

} // namespace

CustomerList::CustomerList(MainWindowBase *main, QWidget *parent)
    : PartyList(main, options(),
                {u"La ventana de Clientes esta editando otro Cliente; guarde o cancele esa "
                 u"edicion y repita la operacion."_s,
                 false},
                parent),
      m_subModel(new QSqlQueryModel(this))
{
    auto *layout = new QHBoxLayout(fieldArea());
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch factors give the fields three fifths of the width and the sub-customer group two
    // fifths.
    layout->addWidget(buildFields(), 3);
    layout->addWidget(buildSubCustomers(), 2);
    // Receipt type, tax and surcharges are the administrators' to change.
    const bool administrator = main->USG_Act == 1;
    for (QWidget *control :
         {static_cast<QWidget *>(cbxTipo), static_cast<QWidget *>(chkPagITBIS),
          static_cast<QWidget *>(chkEstadoParametro1), static_cast<QWidget *>(chkEstadoParametro2)})
        fields().setLocked(control, !administrator);
    PartySearch::attach(this, searchOptions);
    resize(1000, 720);
    // No working id has been claimed yet, so this only sets the read-only state and disables the
    // sub-customer buttons.
    editEnded(false);
    showCurrent();
}

QWidget *CustomerList::buildFields()
{
    auto *box = new QWidget(fieldArea());
    txtNombre = FormFields::text(box, u"txtNombre"_s, 70, true);
    txtDocumento = FormFields::text(box, u"txtDocumento"_s, 13, true);
    txtDireccion = FormFields::text(box, u"txtDireccion"_s, 200, true);
    txtEmail = FormFields::text(box, u"txtEmail"_s, 250);
    txtFchNacimiento = FormFields::masked(box, u"txtFchNacimiento"_s, FormFields::birthdayMask());
    txtTelefono = FormFields::masked(box, u"txtTelefono"_s, FormFields::phoneMask());
    cbxSector = FormFields::combo(box, u"cbxSector"_s);
    cbxPrioridad = FormFields::combo(box, u"cbxPrioridad"_s);
    cbxTipo = FormFields::combo(box, u"cbxTipo"_s);
    chkPagITBIS = FormFields::check(box, u"chkPagITBIS"_s, u"Pag. ITBIS"_s);
    chkSubCliente = FormFields::check(box, u"chkSubCliente"_s, u"Sub-Cliente"_s);
    chkEstadoParametro1 = FormFields::check(box, u"chkEstadoParametro1"_s, u"Estado Parametro1"_s);
    chkEstadoParametro2 = FormFields::check(box, u"chkEstadoParametro2"_s, u"Estado Parametro2"_s);

    auto *form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"RNC o Cedula:"_s, txtDocumento);
    form->addRow(u"Direccion:"_s, txtDireccion);
    form->addRow(u"E-Mail:"_s, txtEmail);
    auto *pair = new QHBoxLayout;
    pair->addWidget(txtFchNacimiento);
    pair->addWidget(new QLabel(u"Telefono:"_s, box));
    pair->addWidget(txtTelefono, 1);
    form->addRow(u"Fch. Nac. (DD/MM):"_s, pair);
    form->addRow(u"Sector:"_s, cbxSector);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(cbxPrioridad, 1);
    kinds->addWidget(new QLabel(u"Tipo:"_s, box));
    kinds->addWidget(cbxTipo, 1);
    form->addRow(u"Prioridad:"_s, kinds);
    auto *flags = new QGridLayout;
    flags->addWidget(chkPagITBIS, 0, 0);
    flags->addWidget(chkSubCliente, 0, 1);
    flags->addWidget(chkEstadoParametro1, 1, 0);
    flags->addWidget(chkEstadoParametro2, 1, 1);
    form->addRow(QString(), flags);

    // Taken once and shared by the three lookups below.
    const QSqlDatabase db = database();
    fields().text(u"NOM_CLT"_s, txtNombre);
    fields().text(u"DCL_CLT"_s, txtDocumento);
    fields().text(u"DIR_CLT"_s, txtDireccion);
    fields().text(u"EML_CLT"_s, txtEmail);
    fields().masked(u"FNAC_CLT"_s, txtFchNacimiento, u"Fch. Nac. (DD/MM)"_s);
    fields().masked(u"TL1_CLT"_s, txtTelefono, u"Telefono"_s);
    fields().lookup(u"COD_SCT"_s, cbxSector, db,
                    u"SELECT NOM_SCT, ID_SCT FROM DAT_SCT ORDER BY NOM_SCT, ID_SCT"_s);
    fields().lookup(u"COD_PCT"_s, cbxPrioridad, db,
                    u"SELECT DSC_PCT, ID_PCT FROM CLT_PCT ORDER BY ID_PCT"_s);
    // The receipt-type choices are limited to ids 1 to 5.
    fields().lookup(u"NCTP_CLT"_s, cbxTipo, db,
                    u"SELECT DSC_TNCF, ID_TNCF FROM NCF_TIP WHERE ID_TNCF BETWEEN 1 AND 5 "
                    "ORDER BY ID_TNCF"_s);
    fields().check(u"IMP_CLT"_s, chkPagITBIS);
    fields().check(u"SUB_CLT"_s, chkSubCliente);
    fields().check(u"EP1_CLT"_s, chkEstadoParametro1);
    fields().check(u"EP2_CLT"_s, chkEstadoParametro2);
    return box;
}

QWidget *CustomerList::buildSubCustomers()
{
    auto *group = new QGroupBox(u"Sub-Clientes"_s, fieldArea());
    group->setObjectName(u"grpSubClientes"_s);
    grdSubClientes = new QTableView(group);
    grdSubClientes->setObjectName(u"grdSubClientes"_s);
    setUpGrid(*grdSubClientes);
    grdSubClientes->setModel(m_subModel);
    auto *buttons = new QHBoxLayout;
    // Each entry is where to store the button, its object name, its caption and its handler; the
    // loop fills `cmdAnadir`, `cmdRemover` and `cmdModificar`, which `enableSubCustomerButtons`
    // relies on.
    const QList<std::tuple<QPushButton **, QString, QString, void (CustomerList::*)()>> all = {
        {&cmdAnadir, u"cmdAnadir"_s, u"Añadir"_s, &CustomerList::addSubCustomer},
        {&cmdRemover, u"cmdRemover"_s, u"Remover"_s, &CustomerList::removeSubCustomer},
        {&cmdModificar, u"cmdModificar"_s, u"Modificar"_s, &CustomerList::changeSubCustomer},
    };
    for (const auto &[slot, name, text, handler] : all) {
        *slot = new QPushButton(text, group);
        (*slot)->setObjectName(name);
        connect(*slot, &QPushButton::clicked, this, handler);
        buttons->addWidget(*slot);
    }
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(grdSubClientes, 1);
    layout->addLayout(buttons);
    return group;
}

CustomerList *CustomerList::openForOrder(SalesMainWindow &main, PartyOrigin origin,
                                         const QString &phone, QObject *screen,
                                         PartyHandback::Callback onSaved)
{
    auto *window = windowForOrder<CustomerList>(main, u"Lista1"_s);
    if (!window || !window->startForOrder({origin, screen, std::move(onSaved)}))
        return nullptr;
    // Unlike companies, nothing is preselected; only the telephone is filled in.
    FormFields::showMasked(window->txtTelefono, phone);
    return window;
}

QVariantMap CustomerList::newRow() const
{
    // The four flags IMP, EP1, EP2 and NCTP start at exactly the values `checkRow` treats as
    // ordinary, so a non-administrator can save a new customer without touching the locked fields.
    // COD_SCT 0 forces a sector to be chosen, and FNAC holds the birthday mask's empty form.
    return {{u"NOM_CLT"_s, QString()}, {u"DCL_CLT"_s, QString()}, {u"FNAC_CLT"_s, u"  /  "_s},
            {u"NCTP_CLT"_s, 1},        {u"COD_SCT"_s, 0},         {u"COD_PCT"_s, 2},
            {u"SUB_CLT"_s, 0},         {u"DIR_CLT"_s, QString()}, {u"TL1_CLT"_s, QString()},
            {u"EML_CLT"_s, QString()}, {u"IMP_CLT"_s, 1},         {u"EP1_CLT"_s, 1},
            {u"EP2_CLT"_s, 1},         {u"COD_EDM"_s, 0}};
}

int CustomerList::editedCustomer() const
{
    // A new customer has no key yet, so 0 stands for it and its sub-customers are found by the
    // working id alone.
    return row().isNew() ? 0 : row().key().toInt();
}

void CustomerList::editStarted()
{
    try {
        // The combos are re-read at the start of each edit.
        fields().reloadLookups();
        const WorkingSession *session = mainWindow()->context().session.get();
        // Uses session id 0 when no working session is open.
        m_workingId = CustomerStore::claimWorkingId(database(), session ? session->id() : 0);
        // A new customer gets its default sub-customer at once, under the working id, so the grid
        // shows it during the edit.
        if (isAdding())
            CustomerStore::addDefaultSubCustomer(database(), m_workingId, Random::changeStamp(0));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        // The edit is abandoned, and the reload and button setup below are skipped.
        cancelChanges();
        return;
    }
    reloadSubCustomers();
    enableSubCustomerButtons();
}

void CustomerList::editEnded(bool saved)
{
    // A sub-customer dialog left open would store its row under a working id
    // that is going away.
    if (m_subEditor)
        closeWindow(m_subEditor);
    // A saved edit keeps its rows, because `afterWrite` has already settled them. An id of 0 means
    // none was claimed, so there is nothing to drop.
    if (!saved && m_workingId != 0) {
        try {
            CustomerStore::dropWorking(database(), m_workingId);
        } catch (const DbError &e) {
            // What stays behind goes with the next clean-up of dead sessions' rows.
            Messages::error(this, e.userText());
        }
    }
    // Cleared so a later reload or sub-customer editor cannot use an id that has been dropped or
    // settled.
    m_workingId = 0;
    enableSubCustomerButtons();
    PartyList::editEnded(saved);
}

void CustomerList::enableSubCustomerButtons()
{
    // Stays disabled outside an edit and for system customers, whose sub-customers are not edited
    // here.
    const bool open = isEditing() && !CustomerStore::isSystemCustomer(editedCustomer());
    for (QPushButton *button : {cmdAnadir, cmdRemover, cmdModificar})
        button->setEnabled(open);
}

void CustomerList::rowShown()
{
    reloadSubCustomers();
}

void CustomerList::reloadSubCustomers()
{
    try {
        // Bound to the customer's key (0 when new) and the working id, in that order.
        loadModel(*m_subModel, database(), CustomerStore::subCustomersSql(),
                  {row().isNew() ? 0 : row().key().toInt(), m_workingId});
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    showColumns(*grdSubClientes, *m_subModel,
                {{u"NOM_CLT"_s, u"Nombre"_s},
                 {u"FNAC_CLT"_s, u"Fch. Nac."_s},
                 {u"COD_PCT"_s, u"Cod. Prioridad"_s},
                 {u"DSC_PCT"_s, u"Prioridad"_s},
                 {u"EXT_CLT"_s, u"Extencion"_s},
                 {u"EML_CLT"_s, u"E-Mail"_s},
                 {u"IMP_CLT"_s, u"Pag. ITBIS"_s, true}});
    // The first row is selected, on its name column, so change and remove have a current row
    // without a click.
    if (m_subModel->rowCount() > 0)
        grdSubClientes->setCurrentIndex(
            m_subModel->index(0, m_subModel->record().indexOf(u"NOM_CLT"_s)));
}

int CustomerList::currentSubCustomer() const
{
    const QModelIndex index = grdSubClientes->currentIndex();
    // Returns 0 when no row is current, which callers treat as "nothing chosen".
    return index.isValid() ? m_subModel->record(index.row()).value(u"ID_SCLT"_s).toInt() : 0;
}

int CustomerList::changeableSubCustomer(const QString &none, const QString &isDefault)
{
    const QModelIndex index = grdSubClientes->currentIndex();
    // The caller's messages name the action, for example "MODIFICAR" or "REMOVER".
    if (m_subModel->rowCount() == 0 || !index.isValid()) {
        Messages::error(this, none);
        return 0;
    }
    // The row with CPD_CLT 1 is the default sub-customer, which can be neither changed nor
    // removed.
    if (m_subModel->record(index.row()).value(u"CPD_CLT"_s).toInt() == 1) {
        Messages::error(this, isDefault);
        return 0;
    }
    return currentSubCustomer();
}

void CustomerList::openSubCustomerEditor(SubCustomerRowEditor *editor)
{
    // The customer window waits for the dialog.
    m_subEditor = editor;
    // The whole customer window is disabled until the dialog ends, so the customer edit cannot be
    // saved or cancelled under it.
    setEnabled(false);
    auto done = [this] {
        setEnabled(true);
        reloadSubCustomers();
    };
    // Both signals are wired so the window comes back whichever one arrives; if both arrive,
    // `done` only re-enables and reloads a second time.
    connect(editor, &RecordEditor::closed, this, done);
    connect(editor, &QObject::destroyed, this, done);
    openTiedWindow(this, nullptr, editor);
}

void CustomerList::addSubCustomer()
{
    // Checked again here as well as through the button state.
    if (!isEditing() || CustomerStore::isSystemCustomer(editedCustomer()))
        return;
    // Given both the customer's key and the working id, so the new row is kept with this edit's
    // rows.
    auto *editor = new SubCustomerRowEditor(mainWindow(), editedCustomer(), m_workingId);
    editor->startAdding();
    openSubCustomerEditor(editor);
}

void CustomerList::changeSubCustomer()
{
    if (!isEditing() || CustomerStore::isSystemCustomer(editedCustomer()))
        return;
    const int sub = changeableSubCustomer(u"No hay Sub-Clientes para MODIFICAR"_s,
                                          u"No Puede MODIFICAR al Sub-Clientes por Defecto"_s);
    if (sub == 0)
        return;
    auto *editor = new SubCustomerRowEditor(mainWindow(), editedCustomer(), m_workingId);
    // `started` stays false both on a refusal and on a database error; either way the unshown
    // editor is deleted and the grid re-read, since the row may have changed.
    bool started = false;
    try {
        started = editor->startChanging(sub);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    if (!started) {
        delete editor;
        reloadSubCustomers();
        return;
    }
    openSubCustomerEditor(editor);
}

void CustomerList::removeSubCustomer()
{
    if (!isEditing() || CustomerStore::isSystemCustomer(editedCustomer()))
        return;
    const int sub = changeableSubCustomer(u"No hay Sub-Clientes para REMOVER"_s,
                                          u"No Puede REMOVER al Sub-Clientes por Defecto"_s);
    if (sub == 0)
        return;
    try {
        // Removed at once, with no confirmation; a `RowRefusal` carries its own message for the
        // user.
        CustomerStore::removeSubCustomer(database(), sub);
    } catch (const RowRefusal &r) {
        Messages::error(this, r.message());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    reloadSubCustomers();
}

bool CustomerList::checkRow(RecordBuffer &row)
{
    if (row.value(u"NOM_CLT"_s).toString().isEmpty()) {
        Messages::error(this, u"Tiene que especificar un Nombre"_s);
        return false;
    }
    if (row.value(u"COD_SCT"_s).toInt() == 0) {
        Messages::error(this, u"Tiene que especificar el Sector del Cliente"_s);
        return false;
    }
    if (row.value(u"NCTP_CLT"_s).toInt() == 0) {
        Messages::error(this, u"Tiene que especificar el Tipo de Comprobante del Cliente"_s);
        return false;
    }
    // Ordinary means the tax and both parameter flags are 1 and the receipt type is 1, as `newRow`
    // sets them.
    const bool ordinary =
        row.value(u"IMP_CLT"_s).toInt() == 1 && row.value(u"EP1_CLT"_s).toInt() == 1 &&
        row.value(u"EP2_CLT"_s).toInt() == 1 && row.value(u"NCTP_CLT"_s).toInt() == 1;
    // For example, a non-administrator saving with IMP_CLT 0 is refused, even though the check box
    // is locked for them.
    if (mainWindow()->USG_Act != 1 && !ordinary) {
        Messages::error(this, u"No tiene los Privilegios suficientes para crear un cliente con "
                              u"estos parametros"_s);
        return false;
    }
    if (!FieldChecks::birthdayValid(row.value(u"FNAC_CLT"_s).toString())) {
        Messages::error(this, FieldChecks::badBirthday());
        return false;
    }
    if (const QString email = row.value(u"EML_CLT"_s).toString(); !FieldChecks::emailValid(email)) {
        Messages::error(this, FieldChecks::badEmail(email));
        return false;
    }
    return true;
}

void CustomerList::afterWrite(const RecordBuffer &row, bool created)
{
    Q_UNUSED(created)
    const int customer = row.key().toInt();
    // The customer's own key is left out, so re-saving an unchanged telephone does not find the
    // customer itself.
    const QString phone = row.value(u"TL1_CLT"_s).toString();
    // Asked inside the save, so two stations saving one telephone at once
    // cannot both pass.
    if (const auto owner = CustomerStore::phoneOwner(database(), phone, customer))
        throw RowRefusal(u"El Telefono: "_s + phone + u" pertenece,\n\r"_s + u"al Cliente: "_s +
                         *owner);
    // The name, birthday, priority, e-mail and tax flag are copied, the same fields the
    // sub-customer grid shows.
    const CustomerCopy copy{row.value(u"NOM_CLT"_s).toString(), row.value(u"FNAC_CLT"_s).toString(),
                            row.value(u"COD_PCT"_s).toInt(), row.value(u"EML_CLT"_s).toString(),
                            row.value(u"IMP_CLT"_s).toInt()};
    // Runs inside the save, after the telephone check has passed, with this edit's working id.
    CustomerStore::settleSubCustomers(database(), customer, m_workingId, copy,
                                      Random::changeStamp(0));
}

// System customers are refused with their own reference label before the general reference check
// runs.
QString CustomerList::deleteRefusal(const QVariant &key)
{
    // The customers every sale starts from stay, used or not.
    if (CustomerStore::isSystemCustomer(key.toInt()))
        return References::refusal(
            u"Este Cliente no se puede eliminar, porque\r\ntiene Referencias relacionadas"_s,
            {u"Cliente del sistema"_s});
    return PartyList::deleteRefusal(key);
}

} // namespace quendra
