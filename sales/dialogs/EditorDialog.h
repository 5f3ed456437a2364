#pragma once

#include <QDialog>
#include <QVariant>

namespace quendra {

class RecordEditor;

// Runs a record editor as a modal dialog: "&Aceptar" that stores the row ends
// it accepted with the row's key; "&Cancelar" or closing ends it rejected.
class EditorDialog : public QDialog
{
    Q_OBJECT
public:
    EditorDialog(RecordEditor *editor, const QString &objectName, const QString &caption,
                 QWidget *parent = nullptr);

    RecordEditor *editor() const { return m_editor; }
    QVariant postedKey() const { return m_key; }

private:
    RecordEditor *m_editor;
    QVariant m_key;
};

} // namespace quendra
