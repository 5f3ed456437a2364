#pragma once

#include "tables/TableStore.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quendra {

class TableServiceMainWindow;

// "Generacion - Opciones" of the waiter's terminal: the dining room's tables
// and the ten accounts of the one chosen. Picking an account claims it for
// this terminal and opens its account screen over this one.
class TableListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TableListScreen(TableServiceMainWindow *main);

    QTableWidget *tablesGrid() const { return m_tables; }
    QPushButton *accountButton(int account) const { return m_accountButtons.value(account); }
    QLabel *accountLabel(int account) const { return m_accountLabels.value(account); }
    int currentTable() const; // ID_MSS; 0 = none

    // False (after "No hay mesas creadas") when the dining room has no tables.
    bool start();

public slots:
    void showAccounts();
    void refresh();
    void openAccount(int account);
    void selectTable(int tableId);

private:
    QPushButton *addButton(const QString &name, const QString &text, int height);
    void loadTables();

    TableServiceMainWindow *m_main;
    QTableWidget *m_tables;
    QList<TableRow> m_rows;
    QList<QPushButton *> m_accountButtons;
    QList<QLabel *> m_accountLabels;
};

} // namespace quendra
