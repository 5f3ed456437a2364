/*
 * Creates named number fields under a parent: money boxes with four decimals and group separators,
 * and whole-number boxes over the full int range.
 */
#include "CatalogFields.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <limits>

namespace quendra {

QDoubleSpinBox *moneyField(QWidget *parent, const char *name)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Four places, as stored, so saving never rounds a price.
    field->setDecimals(4);
    // Allows either sign up to 999,999,999,999.
    field->setRange(-999999999999.0, 999999999999.0);
    field->setGroupSeparatorShown(true);
    return field;
}

QSpinBox *quantityField(QWidget *parent, const char *name)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // The full int range keeps any stored quantity, negative included, from being clamped.
    field->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return field;
}

} // namespace quendra
