#pragma once

#include "RecordBuffer.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace quendra {

// The record editor family: edits one row of one table (new or existing)
// through a record buffer bound to the window's controls. "&Aceptar" runs the
// window's checks, stamps the row, saves it and writes the user log in one
// transaction, then closes; "&Cancelar" or closing drops the edit.
class RecordEditor : public QWidget
{
    Q_OBJECT
public:
    RecordEditor(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                 QWidget *parent = nullptr);

    // Starts a new row with these values, or loads the stored row (false if gone).
    void startNew(const QVariantMap &defaults);
    bool startEdit(const QVariant &key);

    bool isNew() const { return m_record.isNew(); }
    const RecordBuffer &record() const { return m_record; }
    QSqlDatabase database() const { return m_db; }
    // The logged-in user the log entry is written under.
    void setActingUser(int userId) { m_actingUser = userId; }
    int actingUser() const { return m_actingUser; }
    // The change-stamp column; empty for tables without one.
    void setChangeStampColumn(const QString &column) { m_stampColumn = column; }

    QPushButton *cmdAceptar() const { return m_accept; }
    QPushButton *cmdCancelar() const { return m_cancel; }

    // Bindings between columns and controls; shown when a row starts, read on "&Aceptar".
    void bindText(const QString &column, QLineEdit *edit);
    // qtMask in QLineEdit form ("999-9999999-9;_"); the stored text keeps the
    // literals and turns unfilled places into spaces. A half-typed value is refused.
    void bindMasked(const QString &column, QLineEdit *edit, const QString &qtMask,
                    const QString &caption);
    void bindCheck(const QString &column, QCheckBox *box);
    // The combo offers the first column of `sql` and stores the second.
    void bindLookup(const QString &column, QComboBox *combo, const QString &sql);
    void bindMemo(const QString &column, QPlainTextEdit *memo);
    void bindNumber(const QString &column, QSpinBox *spin);
    void bindMoney(const QString &column, QDoubleSpinBox *spin);

    // Where the window lays out its fields; the buttons sit below it.
    QWidget *body() const { return m_body; }

signals:
    void posted(const QVariant &key);
    void closed();

public slots:
    void acceptChanges();
    void cancelChanges();

protected:
    // The window's own checks, in order; each refusal shows its one message.
    virtual bool checkRecord() { return true; }
    // Last changes to the row before it is saved (secrets, derived columns).
    virtual void beforePost(RecordBuffer &record) { Q_UNUSED(record) }
    // Runs inside the save's transaction right after the row is written, for
    // statements that must stand or fall with it; a DbError undoes the save.
    virtual void afterSave(const QVariant &key) { Q_UNUSED(key) }
    // Runs once the save is committed, for long work that must not hold the
    // save's transaction (and other stations) while it runs.
    virtual void afterCommit(const QVariant &key) { Q_UNUSED(key) }
    // The user-log text for this save; empty writes none.
    virtual QString logText(bool created, const QVariant &key) const = 0;

    void closeEvent(QCloseEvent *event) override;

private:
    struct Binding
    {
        QString column;
        std::function<void(const QVariant &)> show;
        std::function<QVariant()> read;
        std::function<bool()> complete; // empty when any input is acceptable
        QString caption;
    };
    void addBinding(Binding binding);
    void showRecord();
    bool checkMasks();

    QSqlDatabase m_db;
    RecordBuffer m_record;
    int m_actingUser = 0;
    QString m_stampColumn = QStringLiteral("COD_EDM");
    std::vector<Binding> m_bindings;
    QWidget *m_body;
    QPushButton *m_accept;
    QPushButton *m_cancel;
    bool m_closedSignalled = false;
};

} // namespace quendra
