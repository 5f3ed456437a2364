/*
 * Edits one DAT_PDT record, keyed by ID_PDT, through RecordEditor. The constructor lays out the
 * form and binds each widget to its column, so loading and posting the record go through those
 * bindings. beforePost then sets the name from storedName, and logText supplies the log line.
 * PresentationEditor calls followPresentation after startEdit, so the presentation's values
 * replace the ones just loaded into the bound widgets.
 */
#include "catalog/ProductEditor.h"

#include "catalog/CatalogFields.h"
#include "frame/MainWindowBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace quendra {

ProductEditor::ProductEditor(MainWindowBase *main, QWidget *parent)
    : RecordEditor(main->database(), u"DAT_PDT"_s, u"ID_PDT"_s, parent)
{
    setObjectName(u"TfrmMan_PDT4"_s);
    setWindowTitle(u"Productos (Detalle) - Actualizacion"_s);
    setActingUser(main->IDU_Act);

    auto *form = new QFormLayout(body());
    txtNombre = nameField(body(), "DAT_PDT", "NOM_PDT");
    memDescripcion = descriptionField(body(), "DAT_PDT", "DSC_PDT");
    txtPrecio = moneyField(body(), "txtPrecio");
    txtBalanceInicial = quantityField(body(), "txtBalanceInicial");
    txtBalanceMinimo = quantityField(body(), "txtBalanceMinimo");
    chkValdarExistencia = flagField(body(), "chkValdarExistencia", u"Valdar Existencia"_s);
    cbxUnidad = new QComboBox(body());
    cbxUnidad->setObjectName(u"cbxUnidad"_s);
    chkAprcLista = flagField(body(), "chkAprcLista", u"Aprc. en lista"_s);

    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    form->addRow(u"Precio:"_s, txtPrecio);
    form->addRow(u"Bal. Inicial:"_s, txtBalanceInicial);
    form->addRow(u"Bal. Minimo:"_s, txtBalanceMinimo);
    form->addRow(QString(), chkValdarExistencia);
    form->addRow(u"Unidad de Medida:"_s, cbxUnidad);
    form->addRow(QString(), chkAprcLista);

    bindText(u"NOM_PDT"_s, txtNombre);
    bindMemo(u"DSC_PDT"_s, memDescripcion);
    bindMoney(u"PRC_PDT"_s, txtPrecio);
    bindNumber(u"BLI_PDT"_s, txtBalanceInicial);
    bindNumber(u"BLM_PDT"_s, txtBalanceMinimo);
    bindCheck(u"VEX_PDT"_s, chkValdarExistencia);
    // The lookup lists each unit name with its id, ordered by name, for the COD_UND column.
    bindLookup(u"COD_UND"_s, cbxUnidad, u"SELECT NOM_UND, ID_UND FROM DAT_UND ORDER BY NOM_UND"_s);
    bindCheck(u"APL_PDT"_s, chkAprcLista);
}

// The values go into bound widgets, so they are posted with the record. The check box is disabled
// rather than made read-only, because QCheckBox has no read-only mode.
void ProductEditor::followPresentation(const PresentationRow &presentation)
{
    txtNombre->setText(presentation.NOM_PPS);
    txtPrecio->setValue(presentation.PRC_PPS.toDouble());
    chkAprcLista->setChecked(presentation.APL_PPS);
    memDescripcion->setPlainText(presentation.DSC_PPS);
    txtNombre->setReadOnly(true);
    txtPrecio->setReadOnly(true);
    chkAprcLista->setEnabled(false);
    memDescripcion->setReadOnly(true);
}

// Only the price is locked; every other field stays editable.
void ProductEditor::fixPrice(Money price)
{
    txtPrecio->setValue(price.toDouble());
    txtPrecio->setReadOnly(true);
}

void ProductEditor::beforePost(RecordBuffer &record)
{
    // Sets NOM_PDT on the record about to be posted from storedName(txtNombre), not straight from
    // the line edit's text.
    record.set(u"NOM_PDT"_s, storedName(txtNombre));
}

QString ProductEditor::logText(bool, const QVariant &key) const
{
    // The created flag is ignored, so new and updated products log the same text.
    return u"Actualizacion del Producto de ID#: "_s + key.toString();
}

} // namespace quendra
