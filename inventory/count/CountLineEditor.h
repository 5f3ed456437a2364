#pragma once

#include "count/CountRows.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace quendra {

class CountEditor;

// "Productos": edits one line of a count; after "&Aceptar" it goes on with
// the count's next line until the last one.
class CountLineEditor : public QWidget
{
    Q_OBJECT
public:
    CountLineEditor(CountEditor *count, const CountLineRow &line, bool adding,
                    QWidget *parent = nullptr);

    int PDT_Ant = 0; // the line's product when its editing began
    bool Guard = true;

    const CountLineRow &line() const { return m_line; }

    QComboBox *cbxProducto;
    QSpinBox *txtRecepcion;
    QSpinBox *txtEntrada;
    QSpinBox *txtSalida;
    QSpinBox *txtCuadre;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

signals:
    void closed();

public slots:
    // The product check: a product already on another line of the count is
    // refused and cleared. False when refused.
    bool checkChosenProduct();
    void acceptChanges();
    void cancelChanges();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void startLine(const CountLineRow &line);
    CountLineRow editedLine() const;
    bool moveToNextLine();

    CountEditor *m_count;
    CountLineRow m_line;
    QList<QSpinBox *> m_quantities;
    bool m_closedSignalled = false;
};

} // namespace quendra
