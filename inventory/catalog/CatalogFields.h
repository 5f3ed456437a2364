#pragma once

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QString;
class QWidget;

namespace quendra {

// Number fields of the catalog: money with any sign, whole quantities.
QDoubleSpinBox *moneyField(QWidget *parent, const char *name);
QSpinBox *quantityField(QWidget *parent, const char *name);

// The fields every catalog editor shares: an upper-case name (txtNombre), a
// description (memDescripcion), both as wide as their column, and flag boxes.
QLineEdit *nameField(QWidget *parent, const char *table, const char *column);
QPlainTextEdit *descriptionField(QWidget *parent, const char *table, const char *column);
// A name as it is stored: without surrounding spaces, so one of spaces only is empty.
QString storedName(const QLineEdit *field);
QCheckBox *flagField(QWidget *parent, const char *name, const QString &text);

} // namespace quendra
