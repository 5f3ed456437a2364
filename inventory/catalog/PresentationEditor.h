#pragma once

#include "catalog/PresentationRow.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quendra {

class PagedQueryModel;
class MainWindowBase;
class ProductEditor;

// "Catalogo de Productos - Actualizacion": one presentation of a
// classification and its products. A presentation is keyed by the pair
// (classification, number), so it is saved through CatalogStore.
class PresentationEditor : public QWidget
{
    Q_OBJECT
public:
    PresentationEditor(MainWindowBase *main, const PresentationRow &row, QWidget *parent = nullptr);

    // The presentation as edited in the fields.
    PresentationRow editedRow() const;

    QTabWidget *pctDatos;
    QLineEdit *txtNombre;
    QPlainTextEdit *memDescripcion;
    QDoubleSpinBox *txtPrecio;
    QCheckBox *chkDetalleDirecto;
    QCheckBox *chkAprcLista;
    QCheckBox *chkProdporDefecto;
    QTableView *grdDetalle;
    QPushButton *cmdActualizar;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

signals:
    void posted();
    void closed();

public slots:
    void showDetailTab();
    void editCurrent();
    void acceptChanges();
    void cancelChanges();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *generalPage();
    QWidget *detailPage();
    void reloadProducts();
    void productEditorClosed();

    MainWindowBase *m_main;
    PresentationRow m_row;
    PagedQueryModel *m_products;
    QPointer<ProductEditor> m_productEditor;
    bool m_closedSignalled = false;
};

} // namespace quendra
