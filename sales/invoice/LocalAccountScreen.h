#pragma once

#include "invoicing/AccountHeader.h"
#include "invoicing/OrderLines.h"
#include "tables/AccountStore.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quendra {

class SalesMainWindow;

// "Generar - Factura (Local)": a table account while it is taken. Totals are
// recomputed from its working lines after every change; "&Aceptar" leaves it
// pending, "&Cancelar" (or closing) gives it up after asking.
class LocalAccountScreen : public QWidget
{
    Q_OBJECT
public:
    LocalAccountScreen(SalesMainWindow *main, const AccountKey &key, const AccountRow &claimed,
                       const QString &caption);

    // False when the account could not be read (the screen should not open).
    bool start();

    const invoicing::AccountHeader &account() const { return m_account; }
    QTableWidget *linesGrid() const { return m_lines; }
    QLineEdit *field(const QString &name) const;
    bool mayClose() const { return m_mayClose; } // Cerrar

public slots:
    void totals();
    void customerChosen(int index);
    void subCustomerChosen(int index);
    void companyChosen(int index);
    void chooseReceiptType();
    void findCompany();
    void applyReceiptType(int receiptType);
    void paymentEdited();
    void payAllInCash();
    void payAllByCard();
    void changeCurrency(int currency);
    void removeUnit();
    void moveToLine(int row);
    void acceptChanges();
    void cancelAccount();
    // Inactivity or a user change: the account stays pending, nothing is asked.
    void leaveAsPending();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    QWidget *buildLinesPanel();
    void loadChoices();
    void showParty();
    void showLines();
    bool refuseWhileLocked(const QString &question);
    bool savePending();
    int currentLine() const;

    SalesMainWindow *m_main;
    AccountKey m_key;
    AccountRow m_claimed;
    invoicing::AccountHeader m_account;
    invoicing::PartyMemory m_memory;
    QList<invoicing::OrderLines::Line> m_lineRows;
    bool m_mayClose = false;
    bool m_recordEdited = true;
    bool m_surchargeEditable = false;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_date = nullptr;
    QComboBox *m_customer = nullptr;
    QLineEdit *m_document = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_address = nullptr;
    QComboBox *m_subCustomer = nullptr;
    QComboBox *m_company = nullptr;
    QLabel *m_companyLabel = nullptr;
    QPushButton *m_findCompany = nullptr;
    QLineEdit *m_receiptNumber = nullptr;
    QTableWidget *m_lines = nullptr;
    class PaymentPanel *m_payment = nullptr;
};

} // namespace quendra
