#pragma once

#include "frame/widgets/RecordEditor.h"

#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QStackedLayout;

namespace quendra {

class PagedQueryModel;
class MainWindowBase;

// "Productos (Clasificacion) - Actualizacion": one classification, with its
// presentations, or with the products of its presentation 1 when it is a
// direct-detail classification.
class ClassificationEditor : public RecordEditor
{
    Q_OBJECT
public:
    explicit ClassificationEditor(MainWindowBase *main, QWidget *parent = nullptr);

    bool startEditClassification(const QVariant &key);
    // The first classification of an empty catalog.
    void startNewClassification();
    int classificationId() const;

    QTabWidget *pctDatos;
    QLineEdit *txtNombre;
    QPlainTextEdit *memDescripcion;
    QCheckBox *chkDetalleDirecto;
    QCheckBox *chkAprcLista;
    QTableView *grdDetalle1;
    QTableView *grdDetalle2;
    QPushButton *cmdActualizar;

public slots:
    void showDetailTab();
    void editCurrent();

protected:
    void beforePost(RecordBuffer &record) override;
    QString logText(bool created, const QVariant &key) const override;
    void afterSave(const QVariant &key) override;

private:
    QWidget *generalPage();
    QWidget *detailPage();
    void reloadDetails();
    void openProduct();
    void openPresentation();
    void detailClosed();

    MainWindowBase *m_main;
    PagedQueryModel *m_presentations;
    PagedQueryModel *m_products;
    QStackedLayout *m_grids = nullptr;
    QPointer<QWidget> m_detailEditor;
};

} // namespace quendra
