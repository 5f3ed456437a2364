#pragma once

#include "frame/widgets/RecordEditor.h"

class QComboBox;
class QLineEdit;

namespace quendra {

// The fields of a new sub-customer (CLT_DTA) of the order's customer. Two
// sub-customers of one customer never share an extension.
class SubCustomerEditor : public RecordEditor
{
    Q_OBJECT
public:
    SubCustomerEditor(const QSqlDatabase &db, int customer, QWidget *parent = nullptr);

    QLineEdit *txtNombre() const { return m_name; }
    QLineEdit *txtExtencion() const { return m_extension; }
    QComboBox *cbxPrioridad() const { return m_priority; }

    // "La Estension: ... pertenece, ... al Sub-Cliente: ..." or empty when the
    // extension is free for the customer.
    static QString extensionTaken(const QSqlDatabase &db, int customer, const QString &extension,
                                  const QVariant &exceptId = {});

protected:
    bool checkRecord() override;
    void afterSave(const QVariant &key) override;
    QString logText(bool, const QVariant &) const override { return {}; }

private:
    QString storedExtension() const;

    int m_customer;
    QLineEdit *m_name;
    QLineEdit *m_extension;
    QComboBox *m_priority;
};

} // namespace quendra
