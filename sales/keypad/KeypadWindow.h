#pragma once

#include "KitchenZoneMemory.h"
#include "OrderEntryContext.h"
#include "OrderScreenRules.h"
#include "WorkingLine.h"
#include "frame/widgets/KeypadLine.h"

#include <QDialog>

class QLabel;
class QStackedWidget;

namespace quendra {

class Keypad;
class KeypadLineEditor;

// The product keypad of an invoice screen: the grids classification ->
// presentation -> product beside the line editor, which holds the line being
// built. Adding, the grids and the editor work together and every accepted
// line makes room for the next; modifying, the editor works alone on one
// stored line. The window is named after the editor (TfrmTeP_FAC4 and its
// delivery and in-process kin); each grid carries its own window name.
class KeypadWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { AddLines, EditLine };

    KeypadWindow(const OrderEntryContext &context, KitchenZoneMemory &zones,
                 QWidget *parent = nullptr);

    // The classification grid and an empty line. False (message shown) when
    // the catalog cannot be read.
    bool startAdding();
    // The stored line alone. False (message shown) when it is gone.
    bool startEditing(qint64 lineId);

    Mode mode() const { return m_mode; }
    const OrderScreenRules &rules() const { return m_rules; }
    Keypad *classificationGrid() const { return m_grids[0]; }
    Keypad *presentationGrid() const { return m_grids[1]; }
    Keypad *productGrid() const { return m_grids[2]; }
    // The grid in front; nullptr while modifying.
    Keypad *topGrid() const { return m_open.isEmpty() ? nullptr : m_open.constLast(); }
    KeypadLineEditor *lineEditor() const { return m_editor; }
    // The line as the window holds it (what was typed is taken on each step).
    const WorkingLine &line() const { return m_line; }

signals:
    void lineSaved(qint64 lineId);

public slots:
    void chooseClassification(const QVariant &id);
    void choosePresentation(const QVariant &id);
    void chooseProduct(const QVariant &id);
    // "&Regresar / Cerrar" of the grid in front: the classification grid's
    // closes the window, the others go back one level.
    void closeTopGrid();
    void saveLine(const KeypadLine &typed);
    void chooseStandardComment();

private:
    void resizeWithinScreen(const QSize &wanted);
    Keypad *makeGrid(int number, const QString &captionColumn, const QString &keyColumn,
                     const QString &flagColumn, const QString &priceColumn = {});
    bool openGrid(Keypad *grid, const QString &caption, const QString &sql,
                  const QVariantList &binds);
    void showTopGrid();
    void putProduct(int productId);
    void takeTyped(const KeypadLine &typed);
    void showLine();
    bool priceForSaving(WorkingLine &line);

    OrderEntryContext m_context;
    OrderScreenRules m_rules;
    KitchenZoneMemory &m_zones;
    Mode m_mode = Mode::AddLines;
    WorkingLine m_line;
    QString m_commentName;
    int m_classification = 0;
    Keypad *m_grids[3] = {};
    QList<Keypad *> m_open;
    QWidget *m_gridPanel = nullptr;
    QLabel *m_gridCaption = nullptr;
    QStackedWidget *m_stack = nullptr;
    KeypadLineEditor *m_editor = nullptr;
};

} // namespace quendra
