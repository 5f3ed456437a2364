#pragma once

#include "frame/widgets/ModelQuery.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace quendra {

class EditableList;
class PagedQueryModel;

// "Buscar - Cliente" / "Buscar - Compañia": a box, "&Buscar", the whole list
// in name order and "&Seleccionar". "&Buscar" moves this list to the record
// with the typed telephone or document; "&Seleccionar" moves the maintenance
// window to the selected one. Neither acts while that window is editing.
class PartySearch : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString objectName;
        QString caption;
        QString label;
        QString mask; // the box's input mask, if any
        QString listSql;
        QStringList orderColumns; // the last one unique
        QString keyColumn;
        QList<GridColumn> columns;
        std::function<std::optional<int>(const QSqlDatabase &, const QString &)> find;
        QString notFound;
    };

    PartySearch(EditableList *owner, Options options, QWidget *parent = nullptr);

    // Opens the owner's search window (one at a time) from its "Buscar" entry.
    static void attach(EditableList *owner, const std::function<Options()> &options);

    QLineEdit *txtBuscar;
    QPushButton *cmdBuscar;
    QPushButton *cmdSeleccionar;
    QTableView *grdDatos;

    // The record the list shows as current (0 when none).
    int currentId() const;

public slots:
    void runSearch();
    void selectCurrent();

private:
    bool moveTo(int id);
    void showRow(int row);

    EditableList *m_owner;
    Options m_options;
    PagedQueryModel *m_model;
};

} // namespace quendra
