/*
 * Builds the input widgets the catalog editors share and reads a name back as it is stored. Each
 * factory parents the widget, gives it an object name and sets its limits. Money takes four
 * decimals, quantities the whole int range, and name and description widths come from the schema
 * column.
 */
#include "catalog/CatalogFields.h"

#include "frame/TextLimit.h"
#include "frame/UppercaseEdit.h"
#include "schema/ColumnLimits.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <limits>

namespace quendra {

QDoubleSpinBox *moneyField(QWidget *parent, const char *name)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Four places, as stored, so saving never rounds a price.
    field->setDecimals(4);
    // Twelve nines either way; group separators keep large sums readable.
    field->setRange(-999999999999.0, 999999999999.0);
    field->setGroupSeparatorShown(true);
    return field;
}

QSpinBox *quantityField(QWidget *parent, const char *name)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // The whole int range, so any stored quantity, negatives included, shows without clipping.
    field->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return field;
}

QLineEdit *nameField(QWidget *parent, const char *table, const char *column)
{
    auto *field = new QLineEdit(parent);
    // A fixed object name, so every editor's name field answers to txtNombre whatever its table.
    field->setObjectName(QStringLiteral("txtNombre"));
    field->setMaxLength(schema::textWidth(table, column));
    forceUppercase(field);
    return field;
}

QPlainTextEdit *descriptionField(QWidget *parent, const char *table, const char *column)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(QStringLiteral("memDescripcion"));
    // A plain text edit has no maximum length of its own, so limitLength caps it at the column
    // width.
    limitLength(field, schema::textWidth(table, column));
    return field;
}

QString storedName(const QLineEdit *field)
{
    // For example "  ABC " is stored as "ABC".
    return field->text().trimmed();
}

QCheckBox *flagField(QWidget *parent, const char *name, const QString &text)
{
    auto *field = new QCheckBox(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace quendra
