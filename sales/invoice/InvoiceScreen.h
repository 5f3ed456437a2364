#pragma once

#include "invoicing/InvoiceTotals.h"
#include "invoicing/InvoicedParty.h"
#include "invoicing/OrderHeader.h"
#include "invoicing/OrderLines.h"
#include "keypad/OrderEntryContext.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quendra {

class OrderEntry;
class PaymentPanel;
class OrderStation;

// One layout for every sale being taken: the invoiced party, the lines, the
// payment and the totals. The table account screen and the delivery screens
// differ in the record they edit, a few controls and what saving means.
class InvoiceScreen : public QWidget
{
    Q_OBJECT
public:
    QTableWidget *linesGrid() const { return m_lines; }
    QLineEdit *field(const QString &name) const;
    bool mayClose() const { return m_mayClose; } // Cerrar

    virtual invoicing::OrderHeader &order() = 0;
    const invoicing::OrderHeader &order() const
    {
        return const_cast<InvoiceScreen *>(this)->order();
    }
    virtual invoicing::OrderLines::Owner lineOwner() const = 0;

public slots:
    void totals();
    void customerChosen(int index);
    void subCustomerChosen(int index);
    void companyChosen(int index);
    // cbxTipodeDocClick: the document box's mask for the type; a new type
    // empties the box.
    void documentTypeChosen(int documentType);
    void chooseReceiptType();
    void findCompany();
    void applyReceiptType(int receiptType);
    void paymentEdited();
    void payAllInCash();
    void payAllByCard();
    void changeCurrency(int currency);
    void removeUnit();
    void moveToLine(int row);
    // "Añadir", "Modificar", "Añadir Generico", "Modf. Descuento", "Añadir
    // Sub-Clientes": the keypad and the line dialogs over this screen.
    void addLines();
    void modifyLine();
    void addGenericLine();
    void changeDiscount();
    void addSubCustomer();
    virtual void acceptChanges() = 0;
    // A customer added from this screen ("Añadir Clientes") becomes the order's.
    void customerSaved(int customer);
    void companySaved(int company);
    // "Añadir Clientes" / "Añadir Compañias": the editors in add mode.
    void addCustomer();
    void addCompany();

protected:
    InvoiceScreen(OrderStation *main, const QString &formName, const QString &caption);

    // Builds the form; `first` is the screen's own first field with its caption.
    void buildForm(const QString &firstCaption, QWidget *first);
    QHBoxLayout *actionRow() const { return m_actions; }
    void loadChoices();
    void showParty();
    void showLines();
    int currentLine() const;
    // Where a customer or company added from here comes from: 1 table
    // account, 2 delivery order, 3 order in process.
    virtual int partyOrigin() const = 0;
    // A pre-bill or kitchen ticket locks a table account's lines: each action
    // asks whether to unlock instead.
    enum class LineAction { Add, Modify, Remove };
    virtual bool refuseWhileLocked(LineAction action);
    // What the keypad and the line dialogs need of this order.
    OrderEntryContext entryContext() const;
    virtual void fillEntryContext(OrderEntryContext &context) const = 0;
    // The customer may not change once a pre-bill was printed.
    virtual bool partyLocked() const { return false; }
    // The receipt number the totals show and the closing checks.
    void showReceiptNumber();
    // asignar_ncf: the first free number of the order's receipt type, a hint
    // until the closing claims it. False (after the message) when none is left.
    bool assignReceiptNumber();
    // The checks every closing makes, with their messages; the cash-count
    // guard only where the screen asks for it.
    bool closingChecksPass(bool cashCountGuard);
    // The invoiced party applied again from its customer or company.
    void refreshParty();
    // Prints a stored invoice; a failure is told, the invoice stays stored.
    void printStoredInvoice(qint64 invoiceId, const QString &identity);

    OrderStation *m_main;
    OrderEntry *m_entry = nullptr;
    invoicing::TotalsInput m_totalsInput;
    invoicing::PartyMemory m_memory;
    QList<invoicing::OrderLines::Line> m_lineRows;
    bool m_mayClose = false;
    bool m_surchargeEditable = false;

    QLineEdit *m_date = nullptr;
    QComboBox *m_customer = nullptr;
    QLineEdit *m_document = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_address = nullptr;
    QComboBox *m_subCustomer = nullptr;
    QComboBox *m_company = nullptr;
    QComboBox *m_documentType = nullptr;
    QLabel *m_documentTypeLabel = nullptr;
    QLabel *m_companyLabel = nullptr;
    QPushButton *m_findCompany = nullptr;
    QPushButton *m_addCustomer = nullptr;
    QPushButton *m_addCompany = nullptr;
    QPushButton *m_addSubCustomer = nullptr;
    QLineEdit *m_receiptNumber = nullptr;
    QTableWidget *m_lines = nullptr;
    PaymentPanel *m_payment = nullptr;
    QHBoxLayout *m_actions = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLinesPanel();
    void bindKeys();
};

} // namespace quendra
