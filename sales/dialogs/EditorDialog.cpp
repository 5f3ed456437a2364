#include "EditorDialog.h"

#include "frame/widgets/RecordEditor.h"

#include <QVBoxLayout>

namespace quendra {

EditorDialog::EditorDialog(RecordEditor *editor, const QString &objectName, const QString &caption,
                           QWidget *parent)
    : QDialog(parent), m_editor(editor)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    editor->setParent(this);
    layout->addWidget(editor);
    connect(editor, &RecordEditor::posted, this, [this](const QVariant &key) {
        m_key = key;
        accept();
    });
    // The editor closes itself after posting too; only a close without a
    // posted row is a cancel.
    connect(editor, &RecordEditor::closed, this, [this] {
        if (m_key.isNull())
            reject();
    });
}

} // namespace quendra
