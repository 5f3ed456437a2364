#pragma once

#include "EditableList.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace quendra {

// "Mantenimiento - Mesas": the dining-room tables; a table comes and goes
// together with its ten accounts.
class TableList : public EditableList
{
    Q_OBJECT
public:
    explicit TableList(MainWindowBase *main, QWidget *parent = nullptr);

    QLineEdit *txtNombre;
    QPlainTextEdit *memDescripcion;
    QCheckBox *chkPickUp;
    QCheckBox *chkAprcLista;

protected:
    QVariantMap newRow() const override;
    bool checkRow(RecordBuffer &row) override;
    void afterWrite(const RecordBuffer &row, bool created) override;
    QString deleteRefusal(const QVariant &key) override;
    void deleteDependents(const QVariant &key) override;
};

} // namespace quendra
