#pragma once

#include "frame/widgets/RecordEditor.h"

#include <QStringList>

class QLineEdit;

namespace quendra {

class MainWindowBase;

// The record editors of the master data: a row is saved only while no other
// station changed it since it was read, texts are stored without surrounding
// spaces, and a save writes no user-log entry unless the window says one.
class StampedEditor : public RecordEditor
{
    Q_OBJECT
public:
    StampedEditor(MainWindowBase *main, const QString &table, const QString &keyColumn,
                  QWidget *parent = nullptr);

protected:
    void setTrimmedColumns(QStringList columns) { m_trimmed = std::move(columns); }
    // A name is required and an e-mail, when typed, must be one; each refusal
    // shows its message.
    bool nameAndEmailValid(const QLineEdit *name, const QString &noName, const QLineEdit *email);

    // The window's own last changes to the row.
    virtual void lastChanges(RecordBuffer &record) { Q_UNUSED(record) }
    void beforePost(RecordBuffer &record) final;
    QString logText(bool created, const QVariant &key) const override;

private:
    QStringList m_trimmed;
};

} // namespace quendra
