#pragma once

#include "VoidSearch.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QPushButton;
class QTableView;

namespace quendra {

class MainWindowBase;
class PagedQueryModel;

// "Anulacion - Facturas": every invoice not yet voided, newest last, the
// reason of the void (the tax authority's codes, 04 first) and "&Anular",
// which voids the selected one and prints it as voided.
class VoidWindow : public QWidget
{
    Q_OBJECT
public:
    explicit VoidWindow(MainWindowBase *main, QWidget *parent = nullptr);
    ~VoidWindow() override;

    QTableView *grid() const { return m_grid; }
    PagedQueryModel *model() const { return m_model; }
    QPushButton *cmdAnular() const { return m_void; }
    QComboBox *cbxMotivo() const { return m_reason; }
    QAction *searchEntry() const { return m_searchEntry; }
    VoidSearch *searchWindow() const { return m_search; }

    // The invoice of the selected row; 0 when the list is empty.
    qint64 currentInvoice() const;
    // Moves to the listed invoice with that dispatch number (IDN_FAC); false
    // when none is listed. Throws DbError.
    bool moveToDispatch(const QString &dispatch);

public slots:
    void voidCurrent();
    void openSearch();
    // Re-reads the list, staying on the selected invoice or the one after it.
    void refresh();

private:
    // Reads the rows around `position` (the last rows when it is empty).
    void reload(const QVariantList &position);
    void moveToRow(int row);
    void printVoided(qint64 invoiceId);
    void refreshInvoiceList();

    MainWindowBase *m_main;
    QTableView *m_grid;
    PagedQueryModel *m_model;
    QPushButton *m_void;
    QComboBox *m_reason;
    QAction *m_searchEntry;
    QPointer<VoidSearch> m_search;
};

} // namespace quendra
