#pragma once

#include <QDialog>

namespace quendra {

// "Productos - Opciones": the next line comes from the catalog ("&Normal",
// through the keypad) or is typed by hand ("&Generico").
class ProductOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Choice { None, Normal, Generic };

    explicit ProductOptionsDialog(const QString &objectName, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }

public slots:
    void chooseNormal();
    void chooseGeneric();

private:
    Choice m_choice = Choice::None;
};

} // namespace quendra
