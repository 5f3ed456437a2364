#pragma once

#include "PartyList.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace quendra {

class SubCustomerRowEditor;

// "Mantenimiento - Clientes": customers with their sub-customers (delivery
// addresses and contacts). Opened from the menu, or by an order screen that
// waits for the new customer to apply it to its order.
class CustomerList : public PartyList
{
    Q_OBJECT
public:
    explicit CustomerList(MainWindowBase *main, QWidget *parent = nullptr);

    // From an order screen: the customer window (the open one, or a new one
    // tied to its menu entry) adding a customer with this telephone typed.
    // After the save, `onSaved` gets the customer's id, unless `screen` is gone
    // by then. Null when the user's group may not, or the open window is in
    // the middle of another edit (the user is told).
    static CustomerList *openForOrder(SalesMainWindow &main, PartyOrigin origin,
                                      const QString &phone, QObject *screen,
                                      PartyHandback::Callback onSaved);
    // The working id of the edit in progress (0 outside edit mode).
    int workingId() const { return m_workingId; }
    // The sub-customer the grid shows as current (0 when none).
    int currentSubCustomer() const;

    QLineEdit *txtNombre;
    QLineEdit *txtDocumento;
    QLineEdit *txtDireccion;
    QLineEdit *txtEmail;
    QLineEdit *txtFchNacimiento;
    QLineEdit *txtTelefono;
    QComboBox *cbxSector;
    QComboBox *cbxPrioridad;
    QComboBox *cbxTipo;
    QCheckBox *chkPagITBIS;
    QCheckBox *chkSubCliente;
    QCheckBox *chkEstadoParametro1;
    QCheckBox *chkEstadoParametro2;
    QTableView *grdSubClientes;
    QPushButton *cmdAnadir;
    QPushButton *cmdRemover;
    QPushButton *cmdModificar;

public slots:
    void addSubCustomer();
    void changeSubCustomer();
    void removeSubCustomer();
    void reloadSubCustomers();

protected:
    QVariantMap newRow() const override;
    bool checkRow(RecordBuffer &row) override;
    void afterWrite(const RecordBuffer &row, bool created) override;
    void editStarted() override;
    void editEnded(bool saved) override;
    void rowShown() override;
    QString deleteRefusal(const QVariant &key) override;

private:
    QWidget *buildFields();
    QWidget *buildSubCustomers();
    int editedCustomer() const;
    // The current sub-customer, unless there is none or it is the default
    // (each refused with its message).
    int changeableSubCustomer(const QString &none, const QString &isDefault);
    void openSubCustomerEditor(SubCustomerRowEditor *editor);
    void enableSubCustomerButtons();

    QSqlQueryModel *m_subModel;
    QPointer<SubCustomerRowEditor> m_subEditor;
    int m_workingId = 0;
};

} // namespace quendra
