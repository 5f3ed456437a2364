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

// The fields every catalog editor shares: an upper-case name of up to 50
// characters (txtNombre), a description (memDescripcion) and flag boxes.
QLineEdit *nameField(QWidget *parent);
QPlainTextEdit *descriptionField(QWidget *parent);
QCheckBox *flagField(QWidget *parent, const char *name, const QString &text);

} // namespace quendra
