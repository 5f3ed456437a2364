#pragma once

#include "EditableList.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace quendra {

// "Mantenimiento - Registro de Quejas": what customers complained about; the
// customer is chosen by name or found by telephone.
class ComplaintList : public EditableList
{
    Q_OBJECT
public:
    explicit ComplaintList(MainWindowBase *main, QWidget *parent = nullptr);

    QDateEdit *dtpFecha;
    QComboBox *cbxCliente;
    QLineEdit *mskTelefono;
    QPushButton *cmdBuscarCliente;
    QPlainTextEdit *memDescripcion;

public slots:
    // "Buscar Cliente": the customer with the typed telephone becomes the
    // complaint's; nothing happens when nobody has it.
    void findCustomer();
    // The telephone box follows the chosen customer.
    void showCustomerPhone();

protected:
    QVariantMap newRow() const override;
    bool checkRow(RecordBuffer &row) override;
    void editStarted() override;
    void editEnded(bool saved) override;
    void rowShown() override;
    QWidget *firstField() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quendra
