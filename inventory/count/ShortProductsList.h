#pragma once

#include "stock/CountBalance.h"

#include <QList>
#include <QWidget>

class QTableView;

namespace quendra {

class MainWindowBase;

// "Cuadre de Turno - Productos Desbalanceados": the lines of a closed count
// whose counted quantity falls short of what the system expected.
class ShortProductsList : public QWidget
{
    Q_OBJECT
public:
    // Opens the window for the count, unless none of its products is short
    // (then the window closes at once and nullptr is returned).
    static ShortProductsList *showFor(MainWindowBase *main, int countId);

    const QList<CountBalance> &rows() const { return m_rows; }
    QTableView *grdDatos;

private:
    ShortProductsList(const QList<CountBalance> &rows, QWidget *parent = nullptr);

    QList<CountBalance> m_rows;
};

} // namespace quendra
