#pragma once

#include "site/StampedEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quendra {

// "Sub-Cliente - Añadir" / "Sub-Cliente - Modificar": one address or contact
// of the customer being edited, stored at once under its id or working id.
class SubCustomerRowEditor : public StampedEditor
{
    Q_OBJECT
public:
    // `customer` is 0 while the customer itself is new.
    SubCustomerRowEditor(MainWindowBase *main, int customer, int workingId,
                         QWidget *parent = nullptr);

    void startAdding();
    bool startChanging(int subCustomer);

    QLineEdit *txtNombre;
    QLineEdit *txtEmail;
    QLineEdit *txtFchNacimiento;
    QLineEdit *txtExtension;
    QComboBox *cbxPrioridad;
    QCheckBox *chkPagITBIS;

protected:
    bool checkRecord() override;

private:
    int m_customer;
    int m_workingId;
};

} // namespace quendra
