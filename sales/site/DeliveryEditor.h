/*
 * Declares the dialog for one delivery person, which DeliveryList opens either empty or on an
 * existing row.
 */
#pragma once

#include "StampedEditor.h"

class QCheckBox;
class QLineEdit;

namespace quendra {

// "Deliverys": one delivery person's data.
class DeliveryEditor : public StampedEditor
{
    Q_OBJECT
public:
    explicit DeliveryEditor(MainWindowBase *main, QWidget *parent = nullptr);

    // Static, so DeliveryList can get the starting values without any state of an editor.
    static QVariantMap newRow();

    QLineEdit *txtNombre;
    QLineEdit *txtCedula;
    QLineEdit *txtDireccion;
    QLineEdit *txtTelefono;
    QLineEdit *txtCelular;
    QLineEdit *txtEmail;
    QLineEdit *txtObservaciones;
    QLineEdit *txtNombreImp;
    QCheckBox *chkAprcLista;

protected:
    bool checkRecord() override;
};

} // namespace quendra
