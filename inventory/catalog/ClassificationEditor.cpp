/*
 * Edits one classification of DAT_PPP on two tabs. The general tab holds fields bound to its
 * columns. The detail tab shows either its presentations or, for a direct-detail classification,
 * the products under presentation 1. The grids reload after each start and after a detail editor
 * closes. Actualizar opens a PresentationEditor or a ProductEditor on the current row, disabling
 * this window meanwhile, while m_detailEditor blocks a second one.
 */
#include "catalog/ClassificationEditor.h"

#include "catalog/CatalogFields.h"
#include "catalog/CatalogGrids.h"
#include "catalog/CatalogStore.h"
#include "catalog/PresentationEditor.h"
#include "catalog/ProductEditor.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/WindowOpener.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

ClassificationEditor::ClassificationEditor(MainWindowBase *main, QWidget *parent)
    : RecordEditor(main->database(), u"DAT_PPP"_s, u"ID_PPP"_s, parent), m_main(main),
      m_presentations(new PagedQueryModel(this)), m_products(new PagedQueryModel(this))
{
    setObjectName(u"TfrmMan_PDT2"_s);
    setWindowTitle(u"Productos (Clasificacion) - Actualizacion"_s);
    setActingUser(main->IDU_Act);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    pctDatos = new QTabWidget(body());
    pctDatos->setObjectName(u"pctDatos"_s);
    pctDatos->addTab(generalPage(), u"Datos Generales"_s);
    pctDatos->addTab(detailPage(), u"Detalles"_s);
    layout->addWidget(pctDatos);

    // Bindings need the widgets built by the page builders, so they follow addTab.
    bindText(u"NOM_PPP"_s, txtNombre);
    bindMemo(u"DSC_PPP"_s, memDescripcion);
    bindCheck(u"DDT_PPP"_s, chkDetalleDirecto);
    bindCheck(u"APL_PPP"_s, chkAprcLista);

    // Switching tabs reapplies which grid shows, following the direct-detail box as it stands.
    connect(pctDatos, &QTabWidget::currentChanged, this, &ClassificationEditor::showDetailTab);
    connect(cmdActualizar, &QPushButton::clicked, this, &ClassificationEditor::editCurrent);
}

QWidget *ClassificationEditor::generalPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tstDatosGenerales"_s);
    auto *form = new QFormLayout(page);
    txtNombre = nameField(page, "DAT_PPP", "NOM_PPP");
    memDescripcion = descriptionField(page, "DAT_PPP", "DSC_PPP");
    chkDetalleDirecto = flagField(page, "chkDetalleDirecto", u"Detalle Directo"_s);
    chkAprcLista = flagField(page, "chkAprcLista", u"Aprc. en lista"_s);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    form->addRow(QString(), chkDetalleDirecto);
    form->addRow(QString(), chkAprcLista);
    return page;
}

QWidget *ClassificationEditor::detailPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tstDetalle"_s);
    auto *layout = new QVBoxLayout(page);
    // Both grids share one place; only one is shown at a time.
    auto *grids = m_grids = new QStackedLayout;
    grdDetalle1 = new QTableView(page);
    grdDetalle1->setObjectName(u"grdDetalle1"_s);
    grdDetalle2 = new QTableView(page);
    grdDetalle2->setObjectName(u"grdDetalle2"_s);
    for (QTableView *grid : {grdDetalle1, grdDetalle2}) {
        setUpGrid(*grid);
        grids->addWidget(grid);
    }
    grdDetalle1->setModel(m_presentations);
    grdDetalle2->setModel(m_products);
    cmdActualizar = new QPushButton(u"&Actualizar"_s, page);
    cmdActualizar->setObjectName(u"cmdActualizar"_s);
    layout->addLayout(grids, 1);
    layout->addWidget(cmdActualizar, 0, Qt::AlignRight);
    return page;
}

bool ClassificationEditor::startEditClassification(const QVariant &key)
{
    // A key that no longer loads returns false before the grids are touched.
    if (!startEdit(key))
        return false;
    reloadDetails();
    return true;
}

void ClassificationEditor::startNewClassification()
{
    // Starting values: empty name and description, both flags off and change stamp 0.
    startNew({{u"NOM_PPP"_s, QString()},
              {u"APL_PPP"_s, 0},
              {u"DDT_PPP"_s, 0},
              {u"DSC_PPP"_s, QString()},
              {u"COD_EDM"_s, 0}});
    reloadDetails();
}

int ClassificationEditor::classificationId() const
{
    // toInt gives 0 when the key is null or not a number.
    return record().key().toInt();
}

void ClassificationEditor::reloadDetails()
{
    // A database error shows its message instead of propagating, and the grid choice below still
    // runs.
    try {
        CatalogGrids::loadPresentations(*m_presentations, *grdDetalle1, database(),
                                        classificationId());
        // A direct-detail classification holds its products under presentation 1.
        CatalogGrids::loadProducts(*m_products, *grdDetalle2, database(), classificationId(), 1);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showDetailTab();
}

void ClassificationEditor::showDetailTab()
{
    // Read from the box as it stands, so a change not yet saved decides which grid shows.
    const bool direct = chkDetalleDirecto->isChecked();
    m_grids->setCurrentWidget(direct ? grdDetalle2 : grdDetalle1);
    // The hidden grid is also disabled, leaving only the shown one active.
    grdDetalle2->setEnabled(direct);
    grdDetalle1->setEnabled(!direct);
}

void ClassificationEditor::editCurrent()
{
    // While a detail editor is open, a second press does nothing.
    if (m_detailEditor)
        return;
    if (chkDetalleDirecto->isChecked())
        openProduct();
    else
        openPresentation();
}

void ClassificationEditor::openProduct()
{
    const QVariant productId = CatalogGrids::currentValue(*grdDetalle2, u"ID_PDT"_s);
    // No current row gives an invalid value and an empty key gives a null one; either way nothing
    // opens.
    if (!productId.isValid() || productId.isNull())
        return;
    auto *editor = new ProductEditor(m_main);
    try {
        // A product that no longer loads means the grid is stale, so it is reloaded instead.
        if (!editor->startEdit(productId)) {
            delete editor;
            reloadDetails();
            return;
        }
        // Presentation 1 may price the products of a direct-detail classification.
        const auto holder = CatalogStore::presentation(database(), classificationId(), 1);
        // Only when presentation 1 exists and is marked direct-detail does its price go to the
        // product editor.
        if (holder && holder->DDT_PPS)
            editor->fixPrice(holder->PRC_PPS);
    } catch (const DbError &e) {
        // The editor was never shown, so it is deleted here on a database error.
        delete editor;
        Messages::error(this, e.userText());
        return;
    }
    m_detailEditor = editor;
    // Stays disabled until detailClosed runs, so this record cannot change under the detail
    // editor.
    setEnabled(false);
    connect(editor, &RecordEditor::closed, this, &ClassificationEditor::detailClosed);
    openTiedWindow(this, nullptr, editor);
}

void ClassificationEditor::openPresentation()
{
    const QVariant number = CatalogGrids::currentValue(*grdDetalle1, u"ID_PPS"_s);
    if (!number.isValid() || number.isNull())
        return;
    std::optional<PresentationRow> row;
    try {
        row = CatalogStore::presentation(database(), classificationId(), number.toInt());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // The presentation vanished after the grid was read, so the grid is reloaded instead of
    // opening an editor.
    if (!row) {
        reloadDetails();
        return;
    }
    auto *editor = new PresentationEditor(m_main, *row);
    m_detailEditor = editor;
    setEnabled(false);
    connect(editor, &PresentationEditor::closed, this, &ClassificationEditor::detailClosed);
    openTiedWindow(this, nullptr, editor);
}

// Runs when the detail editor closes. It clears the guard, re-enables this window and reloads so
// the grids show the saved changes.
void ClassificationEditor::detailClosed()
{
    m_detailEditor = nullptr;
    setEnabled(true);
    reloadDetails();
}

void ClassificationEditor::beforePost(RecordBuffer &record)
{
    // Stores the name trimmed, so a name of spaces only is saved empty.
    record.set(u"NOM_PPP"_s, storedName(txtNombre));
}

// The box is read as it stands at save time; key is the saved record's key.
void ClassificationEditor::afterSave(const QVariant &key)
{
    // A direct-detail classification keeps no presentations of its own.
    if (chkDetalleDirecto->isChecked())
        CatalogStore::clearPresentations(database(), key.toInt());
}

QString ClassificationEditor::logText(bool, const QVariant &key) const
{
    // New and edited records both log as an update; key 4 gives "Actualizacion de la
    // Claisficacion#: 4".
    return u"Actualizacion de la Claisficacion#: "_s + key.toString();
}

} // namespace quendra
