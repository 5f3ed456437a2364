/*
 * Builds the complaint maintenance window on EditableList. options() supplies the DAT_RDQ
 * statement, which joins complaints to customer names by COD_CLT, along with the grid columns and
 * texts. The constructor adds the date, customer combo, telephone box with its search button, and
 * description, and binds the three stored fields. The telephone box is not bound:
 * showCustomerPhone fills it from the chosen customer's TL1_CLT, and findCustomer works the other
 * way, choosing the customer whose telephone was typed. The box and button are live only in edit
 * mode.
 */
#include "ComplaintList.h"

#include "FormFields.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "invoicing/InvoicedParty.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

EditableList::Options options()
{
    EditableList::Options o;
    o.list.objectName = u"TfrmMan_RDQ"_s;
    o.list.caption = u"Mantenimiento - Registro de Quejas"_s;
    // The LEFT JOIN keeps complaints whose COD_CLT names no customer, such as 0, and shows them
    // with an empty Cliente.
    o.list.selectSql = u"SELECT DAT_RDQ.ID_RDQ, DAT_RDQ.FCH_RDQ, DAT_CLT.NOM_CLT, "
                       "DAT_RDQ.DSC_RDQ FROM DAT_RDQ "
                       "LEFT JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_RDQ.COD_CLT"_s;
    o.list.keyColumn = u"ID_RDQ"_s;
    o.list.columns = {{u"ID_RDQ"_s, u"ID#"_s},
                      {u"FCH_RDQ"_s, u"Fecha"_s},
                      {u"NOM_CLT"_s, u"Cliente"_s},
                      {u"DSC_RDQ"_s, u"Descripcion"_s}};
    o.list.searchName = u"TfrmBus_RDQ"_s;
    o.list.searchCaption = u"Buscar - Registro de Queja"_s;
    o.list.searchLabel = u"ID. Queja:"_s;
    o.table = u"DAT_RDQ"_s;
    o.nothingToEdit = u"No hay Registros de Quejas para EDITAR"_s;
    o.nothingToDelete = u"No hay Registros de Quejas para ELIMINAR"_s;
    o.deleteQuestion =
        u"Esta seguro que quiere eleminar este Registro de queja del Cliente\r\n%1?"_s;
    // The customer's name fills the %1 of the delete question.
    o.questionColumn = u"NOM_CLT"_s;
    return o;
}

} // namespace

ComplaintList::ComplaintList(MainWindowBase *main, QWidget *parent)
    : EditableList(main, options(), parent)
{
    QWidget *area = fieldArea();
    dtpFecha = new QDateEdit(area);
    dtpFecha->setObjectName(u"dtpFecha"_s);
    dtpFecha->setDisplayFormat(u"dd/MM/yyyy"_s);
    cbxCliente = FormFields::combo(area, u"cbxCliente"_s);
    mskTelefono = FormFields::masked(area, u"mskTelefono"_s, FormFields::phoneMask());
    // The event filter lets a released B key in the telephone box run the customer search.
    mskTelefono->installEventFilter(this);
    cmdBuscarCliente = new QPushButton(u"Buscar Cliente"_s, area);
    cmdBuscarCliente->setObjectName(u"cmdBuscarCliente"_s);
    memDescripcion = FormFields::memo(area, u"memDescripcion"_s, 255);
    auto *phone = new QHBoxLayout;
    phone->addWidget(mskTelefono, 1);
    phone->addWidget(cmdBuscarCliente);
    auto *form = new QFormLayout(area);
    form->addRow(u"Fecha:"_s, dtpFecha);
    form->addRow(u"Cliente:"_s, cbxCliente);
    form->addRow(u"Telefono:"_s, phone);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    fields().date(u"FCH_RDQ"_s, dtpFecha);
    // The combo's data is the customer id, which is what showCustomerPhone passes as ID_CLT.
    fields().lookup(u"COD_CLT"_s, cbxCliente, database(),
                    u"SELECT NOM_CLT, ID_CLT FROM DAT_CLT ORDER BY NOM_CLT, ID_CLT"_s);
    fields().memo(u"DSC_RDQ"_s, memDescripcion);
    connect(cmdBuscarCliente, &QPushButton::clicked, this, &ComplaintList::findCustomer);
    connect(cbxCliente, &QComboBox::activated, this, &ComplaintList::showCustomerPhone);
    // Puts the window in browse state, with the telephone read-only and the button disabled.
    // showCurrent then fills the fields, which exist only now and not when the base constructor
    // ran.
    editEnded(false);
    showCurrent();
}

QVariantMap ComplaintList::newRow() const
{
    // COD_CLT 0 means no customer yet, which checkRow refuses. The user columns stay 0 until
    // checkRow stamps them, and COD_EDM starts at 0.
    return {{u"FCH_RDQ"_s, Clock::today()},
            {u"COD_CLT"_s, 0},
            {u"DSC_RDQ"_s, QString()},
            {u"COD_USR1"_s, 0},
            {u"COD_USR2"_s, 0},
            {u"COD_EDM"_s, 0}};
}

bool ComplaintList::checkRow(RecordBuffer &row)
{
    // The checks stop at the first refusal, so the user sees one message at a time.
    if (row.value(u"COD_CLT"_s).toInt() == 0) {
        Messages::error(this, u"Tiene que especificar el Cliente"_s);
        return false;
    }
    if (row.value(u"DSC_RDQ"_s).toString().isEmpty()) {
        Messages::error(this, u"Tiene que introducir una Descripcion"_s);
        return false;
    }
    // Who recorded the complaint and who changed it last.
    row.set(row.isNew() ? u"COD_USR1"_s : u"COD_USR2"_s, mainWindow()->IDU_Act);
    return true;
}

void ComplaintList::editStarted()
{
    mskTelefono->setReadOnly(false);
    cmdBuscarCliente->setEnabled(true);
    showCustomerPhone();
}

void ComplaintList::editEnded(bool saved)
{
    Q_UNUSED(saved)
    mskTelefono->setReadOnly(true);
    cmdBuscarCliente->setEnabled(false);
}

void ComplaintList::rowShown()
{
    showCustomerPhone();
}

void ComplaintList::showCustomerPhone()
{
    // An index below 0 means nothing is chosen. The invalid QVariant then skips the query and
    // leaves the box blank.
    const QVariant customer =
        cbxCliente->currentIndex() < 0 ? QVariant() : cbxCliente->currentData();
    QString phone;
    if (customer.isValid()) {
        try {
            phone =
                scalar(database(), u"SELECT TL1_CLT FROM DAT_CLT WHERE ID_CLT = ?"_s, {customer})
                    .toString();
        } catch (const DbError &e) {
            // After a failed lookup the message is shown and the box is cleared, because phone
            // stays empty.
            Messages::error(this, e.userText());
        }
    }
    FormFields::showMasked(mskTelefono, phone);
}

void ComplaintList::findCustomer()
{
    // Outside edit mode, both the button and the B key do nothing.
    if (!isEditing())
        return;
    std::optional<int> found;
    QString name;
    try {
        found = invoicing::InvoicedParty::customerByPhone(database(),
                                                          FormFields::maskedText(mskTelefono));
        if (found)
            name = scalar(database(), u"SELECT NOM_CLT FROM DAT_CLT WHERE ID_CLT = ?"_s, {*found})
                       .toString();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // When no customer has the typed telephone, the combo is left unchanged without a message.
    if (!found)
        return;
    FormFields::choose(cbxCliente, *found);
    // choose leaves the index at -1 when the found id is not among the combo's entries.
    if (cbxCliente->currentIndex() < 0) {
        // A customer added since the window opened.
        cbxCliente->addItem(name, *found);
        cbxCliente->setCurrentIndex(cbxCliente->count() - 1);
    }
}

bool ComplaintList::eventFilter(QObject *watched, QEvent *event)
{
    // Only a released B key in the telephone box searches. The event is always passed on to the
    // base, so it is never swallowed.
    if (watched == mskTelefono && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_B)
        findCustomer();
    return EditableList::eventFilter(watched, event);
}

QWidget *ComplaintList::firstField() const
{
    // The customer combo takes the focus, because this form has no txtNombre.
    return cbxCliente;
}

} // namespace quendra
