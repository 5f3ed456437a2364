#pragma once

#include <QWidget>

class QPushButton;
class QSpinBox;

namespace quendra {

class MaintenanceList;

// "Buscar - ...": a number and "&Buscar" that move a maintenance list to the
// row with that key.
class SearchWindow : public QWidget
{
    Q_OBJECT
public:
    SearchWindow(MaintenanceList *list, const QString &objectName, const QString &caption,
                 const QString &label, QWidget *parent = nullptr);

    QSpinBox *number() const { return m_number; }
    QPushButton *cmdBuscar() const { return m_search; }

public slots:
    void runSearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MaintenanceList *m_list;
    QSpinBox *m_number;
    QPushButton *m_search;
};

} // namespace quendra
