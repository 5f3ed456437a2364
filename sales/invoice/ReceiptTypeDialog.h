#pragma once

#include <QWidget>

namespace quendra {

// "Facturacion - Tipo de Comprobante": which fiscal receipt the order asks
// for. Every button closes it; closing without a choice keeps the type.
class ReceiptTypeDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptTypeDialog(QWidget *parent = nullptr);

signals:
    // 1 consumer, 2 tax credit, 3 government, 4 special regime; 0 when
    // closed without a choice.
    void closedWith(int receiptType);

public slots:
    void choose(int receiptType);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_choice = 0;
    bool m_reported = false;
};

} // namespace quendra
