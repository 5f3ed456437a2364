#pragma once

#include "SequenceStore.h"
#include "frame/widgets/RecordEditor.h"

class QComboBox;
class QLineEdit;

namespace quendra {

class MainWindowBase;

// "Numero de Comprobante Fiscal - Creacion / - Edicion": a receipt sequence's
// first number, quantity, warning minimum and type. A new sequence is checked
// whole before anything is written and saved with its first numbers; a long
// one then stores the rest slice by slice behind a progress bar that can stop
// it (the sequence then counts what was stored). An edit changes the row only.
class SequenceEditor : public RecordEditor
{
    Q_OBJECT
public:
    explicit SequenceEditor(MainWindowBase *main, QWidget *parent = nullptr);

    void startCreation();
    bool startEditing(const QVariant &sequenceId);

    QLineEdit *txtInicio;
    QLineEdit *txtCantidad;
    QLineEdit *txtMinimo;
    QComboBox *cbxTipo;

protected:
    bool checkRecord() override;
    void beforePost(RecordBuffer &record) override;
    void afterSave(const QVariant &key) override;
    void afterCommit(const QVariant &key) override;
    QString logText(bool created, const QVariant &key) const override;

private:
    SequenceDraft typedDraft() const;

    SequenceDraft m_draft;
};

} // namespace quendra
