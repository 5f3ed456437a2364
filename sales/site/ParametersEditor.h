#pragma once

#include "NumberRule.h"
#include "StampedEditor.h"
#include "frame/widgets/RecordBuffer.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Parametros": the sales parameters (DAT_PMT), this
// station's cash register (DAT_LPM) and the web-report settings (DAT_SPMT),
// stored together: nothing is written unless every field passes. The FTP
// password is shown masked and stored sealed with the installation key.
class ParametersEditor : public StampedEditor
{
    Q_OBJECT
public:
    explicit ParametersEditor(MainWindowBase *main, QWidget *parent = nullptr);

    // Reads the three rows; false (after a message) when one is missing.
    bool start();

    struct Surcharge
    {
        QLineEdit *name;
        QComboBox *kind;     // PMT_TIP: 1 amount, 2 percentage
        QComboBox *sign;     // PMT_OPR
        QLineEdit *value;    // default value
        QCheckBox *editable; // may be changed on the invoice
    };

    QTabWidget *tabs;
    QLineEdit *txtITBIS;
    QLineEdit *txtTiempoEspera;
    QLineEdit *txtDistanciaCorta;
    QLineEdit *txtDistanciaLarga;
    QLineEdit *txtTiempoCancelacion;
    QLineEdit *txtTasaDolar;
    QLineEdit *txtTasaEuro;
    QComboBox *cbxImpresora;
    QComboBox *cbxCaja;
    QCheckBox *chkPreImpresion;
    Surcharge parametro1;
    Surcharge parametro2;
    QLineEdit *txtSucursal;
    QLineEdit *txtServidor;
    QLineEdit *txtPuerto;
    QLineEdit *txtUsuarioFTP;
    QLineEdit *txtClaveFTP;
    QLineEdit *txtUbicacion;

protected:
    bool checkRecord() override;
    void lastChanges(RecordBuffer &record) override;
    void afterSave(const QVariant &key) override;
    QString logText(bool created, const QVariant &key) const override;

private:
    struct NumberField
    {
        QLineEdit *edit;
        QString column;
        NumberRule rule;
        bool web = false; // a column of DAT_SPMT
    };
    QWidget *buildSalesTab();
    QWidget *buildWebTab();
    Surcharge buildSurcharge(QWidget *parent, int n);
    // The number fields with their rules as they stand (a surcharge's rule
    // follows its kind).
    QList<NumberField> numberFields() const;

    MainWindowBase *m_main;
    QSqlDatabase m_local;
    RecordBuffer m_web{QStringLiteral("DAT_SPMT"), QStringLiteral("ID_SPMT")};
    RecordBuffer m_register{QStringLiteral("DAT_LPM"), QStringLiteral("ID_LPM")};
    // Read by checkRecord, stored by beforePost and afterSave.
    QVariantMap m_numbers;
    QVariantMap m_webNumbers;
    QString m_storedPassword;
    bool m_passwordEdited = false;
};

} // namespace quendra
