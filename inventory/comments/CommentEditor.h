/*
 * Declares the comment record editor, whose three field widgets are public, and its two
 * RecordEditor hooks for the posted name and the log text.
 */
#pragma once

#include "frame/widgets/RecordEditor.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace quendra {

class MainWindowBase;

// "Comentarios - Actualizacion": a comment's text, description and list flag.
class CommentEditor : public RecordEditor
{
    Q_OBJECT
public:
    explicit CommentEditor(MainWindowBase *main, QWidget *parent = nullptr);

    QLineEdit *txtNombre;
    QPlainTextEdit *memDescripcion;
    QCheckBox *chkAprcLista;

protected:
    void beforePost(RecordBuffer &record) override;
    QString logText(bool created, const QVariant &key) const override;
};

} // namespace quendra
