#pragma once

#include "EditableList.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace quendra {

// "Mantenimiento - Sectores": the parts of town customers live in, with the
// distance class that prices their deliveries.
class SectorList : public EditableList
{
    Q_OBJECT
public:
    explicit SectorList(MainWindowBase *main, QWidget *parent = nullptr);

    QLineEdit *txtNombre;
    QComboBox *cbxDistancia;
    QPlainTextEdit *memDescripcion;

protected:
    QVariantMap newRow() const override;
    bool checkRow(RecordBuffer &row) override;
};

} // namespace quendra
