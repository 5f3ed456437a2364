/*
 * Base of the master-data editors: it binds to the main window's database and acting user, and
 * runs a fixed pre-save sequence that guards the row, trims its texts and then hands it to the
 * subclass.
 */
#include "StampedEditor.h"

#include "FieldChecks.h"
#include "FormFields.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace quendra {

StampedEditor::StampedEditor(MainWindowBase *main, const QString &table, const QString &keyColumn,
                             QWidget *parent)
    : RecordEditor(main->database(), table, keyColumn, parent)
{
    setActingUser(main->IDU_Act);
}

bool StampedEditor::nameAndEmailValid(const QLineEdit *name, const QString &noName,
                                      const QLineEdit *email)
{
    if (name->text().trimmed().isEmpty()) {
        Messages::error(this, noName);
        return false;
    }
    // The e-mail is checked after trimming, so spaces around an address do not count against it.
    if (const QString typed = email->text().trimmed(); !FieldChecks::emailValid(typed)) {
        Messages::error(this, FieldChecks::badEmail(typed));
        return false;
    }
    return true;
}

void StampedEditor::beforePost(RecordBuffer &record)
{
    // Order matters: lastChanges runs after trimming, so a subclass sees the texts as they will be
    // stored.
    record.guardWith(u"COD_EDM"_s);
    FormFields::trimTexts(record, m_trimmed);
    lastChanges(record);
}

QString StampedEditor::logText(bool created, const QVariant &key) const
{
    Q_UNUSED(created)
    Q_UNUSED(key)
    return {};
}

} // namespace quendra
