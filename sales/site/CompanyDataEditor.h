#pragma once

#include "StampedEditor.h"

class QLineEdit;

namespace quendra {

// "Mantenimiento - Datos de la Compañia": the business's own name, taxpayer
// number and contacts, printed on invoices and reports (the first DAT_CMP row).
class CompanyDataEditor : public StampedEditor
{
    Q_OBJECT
public:
    explicit CompanyDataEditor(MainWindowBase *main, QWidget *parent = nullptr);

    // Loads the row; false (after a message) when there is none.
    bool start();

    QLineEdit *txtNombre;
    QLineEdit *txtRNC;
    QLineEdit *txtDireccion;
    QLineEdit *txtTelefono1;
    QLineEdit *txtTelefono2;
    QLineEdit *txtFax;
    QLineEdit *txtEmail;
    QLineEdit *txtWeb;

protected:
    bool checkRecord() override;
};

} // namespace quendra
