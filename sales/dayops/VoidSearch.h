#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace quendra {

class VoidWindow;

// "Facturas - Buscar": moves the void list to the invoice with the typed
// dispatch number.
class VoidSearch : public QWidget
{
    Q_OBJECT
public:
    explicit VoidSearch(VoidWindow *list, QWidget *parent = nullptr);

    QLineEdit *txtDespacho;
    QPushButton *cmdBuscar;

public slots:
    void runSearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<VoidWindow> m_list;
};

} // namespace quendra
