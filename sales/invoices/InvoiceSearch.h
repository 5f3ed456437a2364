#pragma once

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quendra {

class InvoiceList;
class PagedQueryModel;

// "Buscar - Factura": invoices by number ("ID. Factura", typed in
// "Despacho:") or by a customer picked from the list of every customer; the
// chosen result moves the invoice list to it. Results and customers are read
// a page at a time, so neither grows with the history.
class InvoiceSearch : public QWidget
{
    Q_OBJECT
public:
    explicit InvoiceSearch(InvoiceList *list, QWidget *parent = nullptr);

    // Reads the first page of customers; throws DbError.
    void loadCustomers();

    QRadioButton *byNumberOption() const { return m_byNumber; }
    QRadioButton *byCustomerOption() const { return m_byCustomer; }
    QLineEdit *numberField() const { return m_number; }
    QLineEdit *customerNameField() const { return m_customerName; }
    QTableView *customerGrid() const { return m_customerGrid; }
    QTableView *resultGrid() const { return m_resultGrid; }
    PagedQueryModel *results() const { return m_results; }
    QGroupBox *resultGroup() const { return m_resultGroup; }
    QGroupBox *customerGroup() const { return m_customerGroup; }

public slots:
    void setByCustomer(bool byCustomer);
    // Moves the customer list to the first name at or after the typed text.
    void findCustomer(const QString &name);
    bool selectCustomer(int customerId);
    void runSearch();
    void selectResult();

private:
    int currentCustomer() const;
    QTableView *makeGrid(const QString &name, PagedQueryModel *model, QWidget *parent);

    QPointer<InvoiceList> m_list;
    QRadioButton *m_byNumber;
    QRadioButton *m_byCustomer;
    QLineEdit *m_number;
    QGroupBox *m_customerGroup;
    QLineEdit *m_customerName;
    QTableView *m_customerGrid;
    PagedQueryModel *m_customers;
    QGroupBox *m_resultGroup;
    QTableView *m_resultGrid;
    PagedQueryModel *m_results;
    QPushButton *m_search;
    QPushButton *m_select;
    bool m_resultColumnsShown = false;
};

} // namespace quendra
