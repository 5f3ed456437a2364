/*
 * Edits one line of a shift count in a small form: a combo of listed products and four quantity
 * spin boxes whose ranges come from the ICT_DTA column limits. startLine loads a row into the
 * widgets and remembers its starting product, and editedLine reads the widgets back over that row.
 * The product check asks CountStore whether the product already sits on a line keyed by the
 * count's id or its working id. Accepting saves the line, then loads the count's next line into
 * the same form, moving the count window's selection along, or closes after the last line.
 */
#include "count/CountLineEditor.h"
#include "frame/AcceptCancelRow.h"

#include "count/CountEditor.h"
#include "count/CountStore.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"
#include "schema/ColumnLimits.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

CountLineEditor::CountLineEditor(CountEditor *count, const CountLineRow &line, bool adding,
                                 QWidget *parent)
    : QWidget(parent), m_count(count)
{
    setObjectName(u"TfrmMan_PICT2"_s);
    setWindowTitle(adding ? u"Productos - Añadir"_s : u"Productos - Modificar"_s);
    buildWindow();
    // A failed product query shows its message and leaves the combo empty, but the form still
    // opens with the line loaded.
    try {
        for (const auto &[id, name] : CountStore::listedProducts(count->mainWindow()->database()))
            cbxProducto->addItem(name, id);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // activated fires only on a user choice, so startLine runs the check itself.
    connect(cbxProducto, &QComboBox::activated, this, &CountLineEditor::checkChosenProduct);
    startLine(line);
}

void CountLineEditor::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbxProducto = new QComboBox(this);
    cbxProducto->setObjectName(u"cbxProducto"_s);
    form->addRow(u"Producto:"_s, cbxProducto);
    const QList<std::tuple<QSpinBox **, QString, QString, const char *>> fields = {
        {&txtRecepcion, u"txtRecepcion"_s, u"Recepcion"_s, "RCP_ICT"},
        {&txtEntrada, u"txtEntrada"_s, u"Entrada"_s, "ENT_ICT"},
        {&txtSalida, u"txtSalida"_s, u"Salida"_s, "SEP_ICT"},
        {&txtCuadre, u"txtCuadre"_s, u"Cuadre"_s, "CDR_ICT"},
    };
    // The order here is the order of m_quantities, which eventFilter follows on Enter: Recepcion,
    // Entrada, Salida, Cuadre, then Aceptar.
    for (const auto &[slot, name, label, column] : fields) {
        *slot = new QSpinBox(this);
        (*slot)->setObjectName(name);
        // What the column holds; a key that would go beyond says so.
        const schema::IntegerRange range = schema::integerRange("ICT_DTA", column);
        (*slot)->setRange(int(range.minimum), int(range.maximum));
        const QString limits =
            u"La cantidad de %1 tiene que ser un numero entero entre %2 y %3"_s.arg(label)
                .arg(range.minimum)
                .arg(range.maximum);
        (*slot)->setToolTip(limits);
        // A rejected keystroke in the spin box's inner line edit shows the same limits text as the
        // tooltip.
        if (auto *edit = (*slot)->findChild<QLineEdit *>())
            connect(edit, &QLineEdit::inputRejected, this,
                    [this, limits] { Messages::warning(this, limits); });
        (*slot)->installEventFilter(this);
        m_quantities << *slot;
        form->addRow(label + u':', *slot);
    }
    layout->addLayout(form);
    const AcceptCancelRow buttons =
        acceptCancelRow(this, &CountLineEditor::acceptChanges, &CountLineEditor::cancelChanges);
    cmdAceptar = buttons.accept;
    cmdCancelar = buttons.cancel;
    layout->addLayout(buttons.layout);
}

void CountLineEditor::startLine(const CountLineRow &line)
{
    m_line = line;
    // The line's own stored row always matches its product, so this starting product is exempted
    // from the duplicate check.
    PDT_Ant = line.COD_PDT;
    // A product not among the listed ones gives findData -1, which leaves the combo empty, and
    // editedLine then reports product 0.
    cbxProducto->setCurrentIndex(cbxProducto->findData(line.COD_PDT));
    txtRecepcion->setValue(line.RCP_ICT);
    txtEntrada->setValue(line.ENT_ICT);
    txtSalida->setValue(line.SEP_ICT);
    txtCuadre->setValue(line.CDR_ICT);
    checkChosenProduct();
}

CountLineRow CountLineEditor::editedLine() const
{
    // Starting from m_line keeps ID_DTA, COD_ICT, EXT_PDT, the user ids and the stamp, which the
    // form does not show.
    CountLineRow line = m_line;
    line.COD_PDT = cbxProducto->currentIndex() >= 0 ? cbxProducto->currentData().toInt() : 0;
    line.RCP_ICT = txtRecepcion->value();
    line.ENT_ICT = txtEntrada->value();
    line.SEP_ICT = txtSalida->value();
    line.CDR_ICT = txtCuadre->value();
    return line;
}

bool CountLineEditor::checkChosenProduct()
{
    const int product = editedLine().COD_PDT;
    // No product chosen passes here, and acceptChanges refuses that case itself.
    if (product == 0)
        return true;
    const CountRow &count = m_count->countRow();
    bool taken = false;
    try {
        // Example: a line loaded with product 14 and left at 14 passes, but changing it to 9 when
        // 9 is already on another line is refused.
        taken = CountStore::productCounted(m_count->mainWindow()->database(), count.ID_ICT,
                                           m_count->DTA_COD, product);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        Guard = false;
        return false;
    }
    if (!taken || product == PDT_Ant)
        return true;
    // Cleared before the message, so focus moving to the box finds nothing to check.
    cbxProducto->setCurrentIndex(-1);
    Guard = false;
    Messages::error(this, u"Este producto ya fue agregado"_s);
    return false;
}

void CountLineEditor::acceptChanges()
{
    // Guard starts true on each accept. The product refusals set it false, and a failed save does
    // not.
    Guard = true;
    if (editedLine().COD_PDT == 0) {
        Guard = false;
        Messages::error(this, u"Tiene que seleccionar el Producto"_s);
        return;
    }
    if (!checkChosenProduct())
        return;
    CountLineRow line = editedLine();
    try {
        CountStore::saveLine(m_count->mainWindow()->database(), line);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // saveLine has written the new ID_DTA and stamp into line, and m_line needs the ID_DTA so
    // moveToNextLine can find the saved row.
    m_line = line;
    // The window closes when there is no next line or the reload fails.
    if (!moveToNextLine())
        closeWindow(this);
}

bool CountLineEditor::moveToNextLine()
{
    QList<CountLineRow> lines;
    try {
        lines = CountStore::lines(m_count->mainWindow()->database(), m_count->countRow().ID_ICT,
                                  m_count->DTA_COD);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    // Stops one short of the end, so a saved last line returns false. Example: with ids 5, 8 and
    // 12, saving 8 moves to 12 at index 2, and saving 12 closes the window.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).ID_DTA == m_line.ID_DTA) {
            CountLineRow next = lines.at(i + 1);
            // The current user is set as COD_USR2 on the next line now, and that value is written
            // only when that line is accepted.
            next.COD_USR2 = m_count->mainWindow()->IDU_Act;
            // The count window's grid is reloaded before its row i + 1 is selected.
            m_count->reloadLines();
            m_count->selectLine(i + 1);
            startLine(next);
            return true;
        }
    }
    return false;
}

void CountLineEditor::cancelChanges()
{
    closeWindow(this);
}

bool CountLineEditor::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QSpinBox *>(watched);
    const int index = field ? m_quantities.indexOf(field) : -1;
    if (index >= 0) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            checkChosenProduct();
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter steps to the next quantity, and from the last one to Aceptar. The event is
            // passed on, not consumed.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (index + 1 < m_quantities.size())
                    m_quantities.at(index + 1)->setFocus();
                else
                    cmdAceptar->setFocus();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CountLineEditor::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // closed is sent only once, however many close events arrive.
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed();
    }
}

} // namespace quendra
