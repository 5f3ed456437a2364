#pragma once

#include "catalog/PresentationRow.h"
#include "frame/widgets/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace quendra {

class MainWindowBase;

// "Productos (Detalle) - Actualizacion": one product, opened by its id from the
// presentation or the classification editor, which re-reads it on close.
class ProductEditor : public RecordEditor
{
    Q_OBJECT
public:
    explicit ProductEditor(MainWindowBase *main, QWidget *parent = nullptr);

    // A presentation's default product follows the presentation: its name,
    // price, list flag and description come from there and cannot be changed.
    void followPresentation(const PresentationRow &presentation);
    // Direct detail under a presentation that prices its products.
    void fixPrice(Money price);

    QLineEdit *txtNombre;
    QPlainTextEdit *memDescripcion;
    QDoubleSpinBox *txtPrecio;
    QSpinBox *txtBalanceInicial;
    QSpinBox *txtBalanceMinimo;
    QCheckBox *chkValdarExistencia;
    QComboBox *cbxUnidad;
    QCheckBox *chkAprcLista;

protected:
    void beforePost(RecordBuffer &record) override;
    QString logText(bool created, const QVariant &key) const override;
};

} // namespace quendra
