/*
 * Edits three rows in one window. The parameters row is loaded and saved by the StampedEditor
 * base, the web-report row is held in m_web, and this station's register row in m_register from
 * the local database. start() must succeed before the window is used: it loads all three rows,
 * fills the combos and puts each value in its box. checkRecord parses every number box into
 * m_numbers and m_webNumbers, which lastChanges and afterSave then only write, so it has to run
 * first. numberFields() is the one table tying each box to its column, its rule and its row.
 */
#include "ParametersEditor.h"

#include "FieldChecks.h"
#include "FormFields.h"
#include "frame/Db.h"
#include "frame/InstallationKey.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/Secrets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The change-stamp column of both the web row and the station row. Each save writes a new stamp
// derived from the one read.
const QString Stamp = u"COD_EDM"_s;
// Minutes in a day: the longest wait either timer is given.
constexpr qint64 DayMinutes = 24 * 60;
// Upper bound for the branch code and the port.
constexpr qint64 MaxWord = 65535;

// The text of these boxes is only parsed on saving, by the NumberRule numberFields gives them.
QLineEdit *numberBox(QWidget *parent, const QString &name)
{
    QLineEdit *edit = FormFields::text(parent, name, 20);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLineEdit *digitsBox(QWidget *parent, const QString &name, int digits)
{
    QLineEdit *edit = numberBox(parent, name);
    // Lets at most `digits` digits be typed: 4 for the minute fields, 5 for branch and port. The
    // range is still checked by NumberRule, since 99999 fits five digits but exceeds MaxWord.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(digits)), edit));
    return edit;
}

// MIN of the key picks the row to edit. It is null when the table is empty, which start() treats
// as a missing row.
QVariant firstKey(const QSqlDatabase &db, const QString &table, const QString &key)
{
    // Table and column names are this window's own.
    return scalar(db, u"SELECT MIN("_s + key + u") FROM "_s + table);
}

} // namespace

// The tabs are built before the password connection because txtClaveFTP exists only after
// buildWebTab.
ParametersEditor::ParametersEditor(MainWindowBase *main, QWidget *parent)
    : StampedEditor(main, u"DAT_PMT"_s, u"ID_PMT"_s, parent), m_main(main),
      m_local(main->context().local)
{
    setObjectName(u"TfrmMan_PMT"_s);
    setWindowTitle(u"Mantenimiento - Parametros"_s);
    tabs = new QTabWidget(body());
    tabs->setObjectName(u"pgcParametros"_s);
    tabs->addTab(buildSalesTab(), u"Ventas"_s);
    tabs->addTab(buildWebTab(), u"Reportes WEB"_s);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
    // textEdited fires only for user typing, so start() filling the box does not set the flag.
    connect(txtClaveFTP, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    resize(900, 600);
}

QWidget *ParametersEditor::buildSalesTab()
{
    auto *page = new QWidget;
    txtITBIS = numberBox(page, u"txtITBIS"_s);
    txtTiempoEspera = digitsBox(page, u"txtTiempoEspera"_s, 4);
    txtDistanciaCorta = numberBox(page, u"txtDistanciaCorta"_s);
    txtDistanciaLarga = numberBox(page, u"txtDistanciaLarga"_s);
    txtTiempoCancelacion = digitsBox(page, u"txtTiempoCancelacion"_s, 4);
    txtTasaDolar = numberBox(page, u"txtTasaDolar"_s);
    txtTasaEuro = numberBox(page, u"txtTasaEuro"_s);
    cbxImpresora = FormFields::combo(page, u"cbxImpresora"_s);
    // Editable so that a printer not installed here can still be typed or kept as stored.
    cbxImpresora->setEditable(true);
    cbxImpresora->lineEdit()->setMaxLength(300);
    cbxCaja = FormFields::combo(page, u"cbxCaja"_s);
    chkPreImpresion = FormFields::check(page, u"chkPreImpresion"_s, u"Pre-Impresion"_s);
    auto *form = new QFormLayout;
    form->addRow(u"%ITBIS:"_s, txtITBIS);
    form->addRow(u"Tiempo espera (Cerrar Turno):"_s, txtTiempoEspera);
    form->addRow(u"Prc. Distanc. Corta:"_s, txtDistanciaCorta);
    form->addRow(u"Prc. Distanc. Larga:"_s, txtDistanciaLarga);
    form->addRow(u"Tiempo Cancelacion Facturas"_s, txtTiempoCancelacion);
    form->addRow(u"Tasa del Dolar:"_s, txtTasaDolar);
    form->addRow(u"Tasa del Euro:"_s, txtTasaEuro);
    form->addRow(u"Impresora de Ordenes:"_s, cbxImpresora);
    form->addRow(u"Caja:"_s, cbxCaja);
    form->addRow(QString(), chkPreImpresion);
    parametro1 = buildSurcharge(page, 1);
    parametro2 = buildSurcharge(page, 2);
    auto *surcharges = new QVBoxLayout;
    // Each surcharge group is reached through its name box, whose parent is the group box
    // buildSurcharge created.
    surcharges->addWidget(parametro1.name->parentWidget());
    surcharges->addWidget(parametro2.name->parentWidget());
    surcharges->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(form, 1);
    layout->addLayout(surcharges, 1);

    // Only the pre-print box is bound to the base's record here. The number boxes are read by
    // checkRecord and written by lastChanges instead.
    bindCheck(u"EPI_PMT"_s, chkPreImpresion);
    return page;
}

ParametersEditor::Surcharge ParametersEditor::buildSurcharge(QWidget *parent, int n)
{
    const QString suffix = QString::number(n);
    auto *group = new QGroupBox(u"Parametro%1:"_s.arg(n), parent);
    group->setObjectName(u"grpParametro"_s + suffix);
    Surcharge s{FormFields::text(group, u"txtNombre"_s + suffix, 20),
                FormFields::combo(group, u"cbxTipo"_s + suffix),
                FormFields::combo(group, u"cbxOperador"_s + suffix),
                numberBox(group, u"txtValor"_s + suffix),
                FormFields::check(group, u"chkModificable"_s + suffix, u"Modificable"_s)};
    auto *form = new QFormLayout(group);
    form->addRow(u"Nombre:"_s, s.name);
    form->addRow(u"Tipo:"_s, s.kind);
    form->addRow(u"Operador:"_s, s.sign);
    form->addRow(u"Val. por Defecto:"_s, s.value);
    form->addRow(QString(), s.editable);
    // The default-value box is not bound: its rule depends on the chosen type, so it goes through
    // numberFields.
    bindText(u"NOM%1_PMT"_s.arg(n), s.name);
    bindLookup(u"COD_TIP"_s + suffix, s.kind,
               u"SELECT DSC_TIP, ID_TIP FROM PMT_TIP ORDER BY ID_TIP"_s);
    bindLookup(u"COD_OPR"_s + suffix, s.sign,
               u"SELECT DSC_OPR, ID_OPR FROM PMT_OPR ORDER BY ID_OPR"_s);
    bindCheck(u"MDF%1_PMT"_s.arg(n), s.editable);
    return s;
}

QWidget *ParametersEditor::buildWebTab()
{
    auto *page = new QWidget;
    txtSucursal = digitsBox(page, u"txtSucursal"_s, 5);
    txtServidor = FormFields::text(page, u"txtServidor"_s, 250);
    txtPuerto = digitsBox(page, u"txtPuerto"_s, 5);
    txtUsuarioFTP = FormFields::text(page, u"txtUsuarioFTP"_s, 250);
    txtClaveFTP = FormFields::text(page, u"txtClaveFTP"_s, 250);
    txtClaveFTP->setEchoMode(QLineEdit::Password);
    txtUbicacion = FormFields::text(page, u"txtUbicacion"_s, 500);
    auto *form = new QFormLayout(page);
    form->addRow(u"Cod. Sucursal:"_s, txtSucursal);
    form->addRow(u"Servidor:"_s, txtServidor);
    form->addRow(u"Puerto:"_s, txtPuerto);
    form->addRow(u"Usuario FTP:"_s, txtUsuarioFTP);
    form->addRow(u"Clave FTP:"_s, txtClaveFTP);
    form->addRow(u"Ubicacion Reportes WEB"_s, txtUbicacion);
    return page;
}

// Rebuilt on every call from the widgets' current state, so each surcharge rule follows its type
// combo at the moment of reading or showing.
QList<ParametersEditor::NumberField> ParametersEditor::numberFields() const
{
    using Kind = NumberRule::Kind;
    auto surcharge = [](const Surcharge &s, int n) {
        const QString caption = u"Parametro%1 - Val. por Defecto"_s.arg(n);
        // A percentage surcharge cannot exceed the whole.
        const bool percent = s.kind->currentData().toInt() == 2;
        return NumberField{
            s.value, u"VDF%1_PMT"_s.arg(n), {caption, percent ? Kind::Percent : Kind::Money}};
    };
    // Entries ending in true are DAT_SPMT columns; the rest belong to the parameters record. The
    // list order decides which field's refusal is shown first.
    return {
        {txtITBIS, u"IMP_PMT"_s, {u"%ITBIS"_s, Kind::Percent}},
        {txtTiempoEspera,
         u"TCS_PMT"_s,
         {u"Tiempo espera (Cerrar Turno)"_s, Kind::Whole, 1, DayMinutes}},
        {txtDistanciaCorta, u"PDC_PMT"_s, {u"Prc. Distanc. Corta"_s, Kind::Money}},
        {txtDistanciaLarga, u"PDL_PMT"_s, {u"Prc. Distanc. Larga"_s, Kind::Money}},
        {txtTiempoCancelacion,
         u"TCF_PMT"_s,
         {u"Tiempo Cancelacion Facturas"_s, Kind::Whole, 0, DayMinutes}},
        {txtTasaDolar, u"TUS_PMT"_s, {u"Tasa del Dolar"_s, Kind::Rate}},
        {txtTasaEuro, u"TEU_PMT"_s, {u"Tasa del Euro"_s, Kind::Rate}},
        surcharge(parametro1, 1),
        surcharge(parametro2, 2),
        {txtSucursal, u"COD_SCS"_s, {u"Cod. Sucursal"_s, Kind::Whole, 0, MaxWord}, true},
        {txtPuerto, u"PSRV_PMT"_s, {u"Puerto"_s, Kind::Whole, 1, MaxWord}, true},
    };
}

bool ParametersEditor::start()
{
    try {
        // A missing row, a closed local database (which leaves station null) or a failing load
        // ends with one message and false, before any box is filled.
        const QVariant parameters = firstKey(database(), u"DAT_PMT"_s, u"ID_PMT"_s);
        const QVariant web = firstKey(database(), u"DAT_SPMT"_s, u"ID_SPMT"_s);
        const QVariant station =
            m_local.isOpen() ? firstKey(m_local, u"DAT_LPM"_s, u"ID_LPM"_s) : QVariant();
        if (parameters.isNull() || web.isNull() || station.isNull() || !startEdit(parameters) ||
            !m_web.load(database(), web) || !m_register.load(m_local, station)) {
            Messages::error(this, u"Faltan los parametros del sistema o el archivo de turno de "
                                  u"esta estacion; no se pueden modificar."_s);
            return false;
        }
        // The register choices come from the main database, but the chosen register is kept in the
        // local station row.
        QSqlQuery registers =
            run(database(), u"SELECT DSC_CJA, ID_CJA FROM LPM_CJA ORDER BY ID_CJA"_s);
        while (registers.next())
            cbxCaja->addItem(registers.value(0).toString(), registers.value(1));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    // Both extra rows are guarded by the stamp column once they have loaded.
    m_web.guardWith(Stamp);
    m_register.guardWith(Stamp);

    cbxImpresora->addItems(QPrinterInfo::availablePrinterNames());
    // Set after the installed printers are added, so a stored name that is not among them still
    // shows as typed text.
    cbxImpresora->setCurrentText(record().value(u"IMOD_PMT"_s).toString());
    // No item is chosen when the stored register is not in the list, and checkRecord then refuses
    // to save.
    FormFields::choose(cbxCaja, m_register.value(u"COD_CJA"_s).toLongLong());
    // Printing a bill before the invoice closes is for administrators and auditors.
    chkPreImpresion->setVisible(m_main->USG_Act >= 1 && m_main->USG_Act <= 2);
    // Each box shows its column from the row its flag names, formatted by its rule.
    for (const NumberField &f : numberFields())
        f.edit->setText(f.rule.show((f.web ? m_web : record()).value(f.column)));
    txtServidor->setText(m_web.value(u"DSRV_PMT"_s).toString());
    txtUsuarioFTP->setText(m_web.value(u"UFTP_PMT"_s).toString());
    txtUbicacion->setText(m_web.value(u"MDIR_PMT"_s).toString());
    m_storedPassword = m_web.value(u"PFTP_PMT"_s).toString();
    // Three cases: a password stored unsealed, one this installation's key opens, and one it
    // cannot open.
    if (!Secrets::isSealed(m_storedPassword)) {
        // Kept in the clear by an older version: shown, and sealed on saving.
        txtClaveFTP->setText(m_storedPassword);
    } else if (const auto plain = Secrets::unseal(InstallationKey::key(), m_storedPassword)) {
        txtClaveFTP->setText(*plain);
    } else {
        // The box stays empty. Because m_storedPassword is sealed and the flag stays false,
        // afterSave leaves the stored value untouched unless something is typed.
        txtClaveFTP->setPlaceholderText(u"(guardada con la llave de otra instalacion: "
                                        u"escribala de nuevo)"_s);
    }
    m_passwordEdited = false;
    return true;
}

bool ParametersEditor::checkRecord()
{
    // Cleared first so a refused attempt leaves no values from an earlier pass.
    m_numbers.clear();
    m_webNumbers.clear();
    int n = 0;
    // Type and operator are required before any number is read, since the default value's rule
    // depends on the type.
    for (const Surcharge &s : {parametro1, parametro2}) {
        ++n;
        if (s.kind->currentIndex() < 0 || s.sign->currentIndex() < 0) {
            Messages::error(this,
                            u"Parametro%1: Tiene que especificar el Tipo y el Operador"_s.arg(n));
            return false;
        }
    }
    for (const NumberField &f : numberFields()) {
        QString error;
        const auto value = f.rule.read(f.edit->text(), locale(), &error);
        if (!value) {
            // Tab 1 holds the web fields, so the focused box is visible when the message appears.
            tabs->setCurrentIndex(f.web ? 1 : 0);
            f.edit->setFocus();
            Messages::error(this, error);
            return false;
        }
        (f.web ? m_webNumbers : m_numbers).insert(f.column, *value);
    }
    // Checked last: a register must be chosen, because afterSave writes its data into the station
    // row.
    if (cbxCaja->currentIndex() < 0) {
        Messages::error(this, u"Tiene que especificar la Caja de esta estacion"_s);
        return false;
    }
    return true;
}

void ParametersEditor::lastChanges(RecordBuffer &record)
{
    // An empty printer name is stored as an empty string.
    record.set(u"IMOD_PMT"_s, cbxImpresora->currentText().trimmed());
    // Only the parameters columns go here; the web columns wait for afterSave.
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        record.set(it.key(), it.value());
}

void ParametersEditor::afterSave(const QVariant &key)
{
    Q_UNUSED(key)
    // Work on copies: a failure further on leaves the rows as read.
    RecordBuffer web = m_web;
    for (auto it = m_webNumbers.cbegin(); it != m_webNumbers.cend(); ++it)
        web.set(it.key(), it.value());
    web.set(u"DSRV_PMT"_s, txtServidor->text().trimmed());
    web.set(u"UFTP_PMT"_s, txtUsuarioFTP->text().trimmed());
    web.set(u"MDIR_PMT"_s, txtUbicacion->text().trimmed());
    // The password is rewritten when typed, or when the stored one is unsealed, which seals it. An
    // emptied box stores a null string instead of a sealed empty one.
    if (m_passwordEdited || !Secrets::isSealed(m_storedPassword)) {
        const QString plain = txtClaveFTP->text();
        web.set(u"PFTP_PMT"_s,
                plain.isEmpty() ? QString() : Secrets::seal(InstallationKey::key(), plain));
    }
    // The new stamp is derived from the stamp as originally read, not from any value set since.
    web.set(Stamp, Random::changeStamp(web.original(Stamp).toInt()));
    // If a save throws, the assignments below never run, so m_web and m_register keep the rows as
    // read.
    web.save(database());

    // The station's own file goes last, so a failure there still undoes the rest.
    RecordBuffer station = m_register;
    station.set(u"COD_CJA"_s, cbxCaja->currentData());
    station.set(Stamp, Random::changeStamp(station.original(Stamp).toInt()));
    station.save(m_local);
    // The members take the saved copies only after both saves succeed.
    m_web = web;
    m_register = station;
}

QString ParametersEditor::logText(bool created, const QVariant &key) const
{
    Q_UNUSED(created)
    Q_UNUSED(key)
    return u"Modificacion de Parametros"_s;
}

} // namespace quendra
