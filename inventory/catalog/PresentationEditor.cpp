/*
 * Edits one presentation row in a plain window. The constructor builds a general-data tab and a
 * product-grid tab, copies the given row into the fields and loads the presentation's products.
 * Accepting gathers the fields through editedRow, saves them through CatalogStore, emits posted
 * and closes the window; closing by any path emits closed once. The update button opens a
 * ProductEditor on the current product and disables this window until that editor closes, then
 * reloads the grid. While the default-product flag is checked, the grid is pinned to its first row
 * and disabled.
 */
#include "catalog/PresentationEditor.h"
#include "frame/AcceptCancelRow.h"

#include "catalog/CatalogFields.h"
#include "catalog/CatalogGrids.h"
#include "catalog/CatalogStore.h"
#include "catalog/ProductEditor.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/WindowOpener.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

PresentationEditor::PresentationEditor(MainWindowBase *main, const PresentationRow &row,
                                       QWidget *parent)
    : QWidget(parent), m_main(main), m_row(row), m_products(new PagedQueryModel(this))
{
    setObjectName(u"TfrmMan_PDT3"_s);
    setWindowTitle(u"Catalogo de Productos - Actualizacion"_s);
    auto *layout = new QVBoxLayout(this);
    pctDatos = new QTabWidget(this);
    pctDatos->setObjectName(u"pctDatos"_s);
    pctDatos->addTab(generalPage(), u"Datos Generales"_s);
    pctDatos->addTab(detailPage(), u"Detalles"_s);
    layout->addWidget(pctDatos, 1);
    const AcceptCancelRow buttons = acceptCancelRow(this, &PresentationEditor::acceptChanges,
                                                    &PresentationEditor::cancelChanges);
    cmdAceptar = buttons.accept;
    cmdCancelar = buttons.cancel;
    layout->addLayout(buttons.layout);

    // Changing tabs re-applies the default-product rule, so ticking the flag on the general tab
    // takes effect when the user reaches the grid.
    connect(pctDatos, &QTabWidget::currentChanged, this, &PresentationEditor::showDetailTab);
    connect(cmdActualizar, &QPushButton::clicked, this, &PresentationEditor::editCurrent);

    // The fields are filled only after both pages have created their widgets. reloadProducts comes
    // last because its call to showDetailTab reads chkProdporDefecto.
    txtNombre->setText(row.NOM_PPS);
    memDescripcion->setPlainText(row.DSC_PPS);
    txtPrecio->setValue(row.PRC_PPS.toDouble());
    chkDetalleDirecto->setChecked(row.DDT_PPS);
    chkAprcLista->setChecked(row.APL_PPS);
    chkProdporDefecto->setChecked(row.PPD_PPS);
    reloadProducts();
}

QWidget *PresentationEditor::generalPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tstDatosGenerales"_s);
    auto *form = new QFormLayout(page);
    txtNombre = nameField(page, "DAT_PPS", "NOM_PPS");
    memDescripcion = descriptionField(page, "DAT_PPS", "DSC_PPS");
    txtPrecio = moneyField(page, "txtPrecio");
    chkDetalleDirecto = flagField(page, "chkDetalleDirecto", u"Detalle Directo"_s);
    chkAprcLista = flagField(page, "chkAprcLista", u"Aprc. en lista"_s);
    chkProdporDefecto = flagField(page, "chkProdporDefecto", u"Prod. por Defecto"_s);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    form->addRow(u"Precio:"_s, txtPrecio);
    form->addRow(QString(), chkDetalleDirecto);
    form->addRow(QString(), chkAprcLista);
    form->addRow(QString(), chkProdporDefecto);
    return page;
}

QWidget *PresentationEditor::detailPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tstDetalle"_s);
    auto *layout = new QVBoxLayout(page);
    grdDetalle = new QTableView(page);
    grdDetalle->setObjectName(u"grdDetalle"_s);
    setUpGrid(*grdDetalle);
    grdDetalle->setModel(m_products);
    cmdActualizar = new QPushButton(u"&Actualizar"_s, page);
    cmdActualizar->setObjectName(u"cmdActualizar"_s);
    layout->addWidget(grdDetalle, 1);
    layout->addWidget(cmdActualizar, 0, Qt::AlignRight);
    return page;
}

PresentationRow PresentationEditor::editedRow() const
{
    // Starting from m_row carries over the values that have no field: the key pair COD_PPP and
    // ID_PPS, and COD_EDM.
    PresentationRow r = m_row;
    r.NOM_PPS = storedName(txtNombre);
    r.DSC_PPS = memDescripcion->toPlainText();
    r.PRC_PPS = Money::fromDouble(txtPrecio->value());
    r.DDT_PPS = chkDetalleDirecto->isChecked();
    r.APL_PPS = chkAprcLista->isChecked();
    r.PPD_PPS = chkProdporDefecto->isChecked();
    return r;
}

void PresentationEditor::reloadProducts()
{
    try {
        // The products are selected by the classification and number pair. On a database error the
        // message is shown and the grid keeps whatever loadProducts left in it, but showDetailTab
        // still runs.
        CatalogGrids::loadProducts(*m_products, *grdDetalle, m_main->database(), m_row.COD_PPP,
                                   m_row.ID_PPS);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showDetailTab();
}

void PresentationEditor::showDetailTab()
{
    // A default product is the presentation's first product, and only that one.
    if (chkProdporDefecto->isChecked()) {
        // With no products nothing is selected, but the grid is still disabled.
        if (m_products->rowCount() > 0)
            grdDetalle->setCurrentIndex(m_products->index(0, grdDetalle->currentIndex().column()));
        grdDetalle->setEnabled(false);
    } else {
        grdDetalle->setEnabled(true);
    }
}

void PresentationEditor::editCurrent()
{
    // Only one product editor can be open at a time. The QPointer clears itself when that editor
    // is destroyed, which lets a new one open.
    if (m_productEditor)
        return;
    // Run first so that, with the default flag set, the current row is the first product before
    // its id is read.
    showDetailTab();
    const QVariant productId = CatalogGrids::currentValue(*grdDetalle, u"ID_PDT"_s);
    // A missing current row or a NULL id opens nothing.
    if (!productId.isValid() || productId.isNull())
        return;
    auto *editor = new ProductEditor(m_main);
    // A failed start discards the editor and reloads the grid, so it shows what the database now
    // holds.
    if (!editor->startEdit(productId)) {
        delete editor;
        reloadProducts();
        return;
    }
    if (chkProdporDefecto->isChecked())
        editor->followPresentation(editedRow());
    m_productEditor = editor;
    // Stays disabled until productEditorClosed re-enables it and reloads the products.
    setEnabled(false);
    connect(editor, &RecordEditor::closed, this, &PresentationEditor::productEditorClosed);
    openTiedWindow(this, nullptr, editor);
}

void PresentationEditor::productEditorClosed()
{
    setEnabled(true);
    reloadProducts();
}

void PresentationEditor::acceptChanges()
{
    PresentationRow row = editedRow();
    try {
        // On failure the window stays open with the edits, and m_row is left unchanged.
        CatalogStore::savePresentation(m_main->database(), row, m_main->IDU_Act);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // m_row takes the edited values only after a successful save.
    m_row = row;
    emit posted();
    closeWindow(this);
}

void PresentationEditor::cancelChanges()
{
    closeWindow(this);
}

void PresentationEditor::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // closeEvent can run more than once for the same window, so closed is emitted only the first
    // time.
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed();
    }
}

} // namespace quendra
