#pragma once

class QDoubleSpinBox;
class QSpinBox;
class QWidget;

namespace quendra {

// Number fields of the catalog: money with any sign, whole quantities.
QDoubleSpinBox *moneyField(QWidget *parent, const char *name);
QSpinBox *quantityField(QWidget *parent, const char *name);

} // namespace quendra
