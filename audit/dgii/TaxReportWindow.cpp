/*
 * Builds a window that reads one month of invoices through TaxMonthReader and shows four tabs: the
 * sales lines, the voided receipts, the consumer summary and the warnings. It can then write
 * either file where the user chooses. filter() is the one refresh path: it replaces m_report,
 * refills the three TaxLineModel grids and the summary boxes, and enables the save buttons only
 * when a month was read. chooseAndSave() asks for a path and hands it to saveFile(), which refuses
 * without a report or company RNC, lets the user back out over warnings, and writes through
 * TaxFileCommand::save. The constructor must build every widget before its closing filter() call,
 * since filter() touches all of them.
 */
#include "TaxReportWindow.h"

#include "TaxLineModel.h"
#include "dgii/files/TaxFileCommand.h"
#include "dgii/files/TaxMonthReader.h"
#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/InstallSettings.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

using taxreports::MonthlyFiles;

// Kept in the order MonthlyFiles::saleFields returns its fields, so each caption sits over its
// value in the grid.
const QStringList SalesCaptions = {
    u"RNC o Cedula"_s,    u"Tipo Id."_s,        u"NCF"_s,
    u"NCF Modificado"_s,  u"Tipo Ingreso"_s,    u"Fecha Comprobante"_s,
    u"Fecha Retencion"_s, u"Monto Facturado"_s, u"ITBIS Facturado"_s,
    u"ITBIS Retenido"_s,  u"ITBIS Percibido"_s, u"ISR Retenido"_s,
    u"ISR Percibido"_s,   u"Imp. Selectivo"_s,  u"Otros Impuestos"_s,
    u"Propina Legal"_s,   u"Efectivo"_s,        u"Cheque/Transf."_s,
    u"Tarjeta"_s,         u"Venta a Credito"_s, u"Bonos/Certificados"_s,
    u"Permuta"_s,         u"Otras Formas"_s};
// In voidFields' order: receipt, date, reason code.
const QStringList VoidCaptions = {u"NCF"_s, u"Fecha Comprobante"_s, u"Tipo Anulacion"_s};
// One caption for each of the four fields filter() builds per warning: invoice id, dispatch,
// receipt and text.
const QStringList WarningCaptions = {u"ID#"_s, u"Despacho"_s, u"NCF"_s, u"Aviso"_s};

// The consumer summary's boxes: objectName and caption.
const QList<QPair<QString, QString>> SummaryBoxes = {
    {u"txtCantidad"_s, u"Cantidad de comprobantes:"_s},
    {u"txtMontoFacturado"_s, u"Monto facturado (sin ITBIS):"_s},
    {u"txtITBIS"_s, u"ITBIS facturado:"_s},
    {u"txtPropina"_s, u"Propina legal:"_s},
    {u"txtEfectivo"_s, u"Efectivo:"_s},
    {u"txtTarjeta"_s, u"Tarjeta de credito/debito:"_s},
    {u"txtCredito"_s, u"Venta a credito:"_s}};

} // namespace

// The three models are made in the initializer list and parented to the window. They therefore
// exist before the body's addGrid calls compare against m_warnings.
TaxReportWindow::TaxReportWindow(MainWindowBase &main, QWidget *parent)
    : QWidget(parent), m_main(main), m_sales(new TaxLineModel(SalesCaptions, this)),
      m_voids(new TaxLineModel(VoidCaptions, this)),
      m_warnings(new TaxLineModel(WarningCaptions, this))
{
    setObjectName(u"TfrmCon_DGII"_s);
    setWindowTitle(u"Reportes DGII"_s);

    auto *monthLabel = new QLabel(u"Mes:"_s, this);
    m_month = new QDateEdit(this);
    m_month->setObjectName(u"dtpMes"_s);
    m_month->setDisplayFormat(u"MM/yyyy"_s);
    m_month->setCalendarPopup(true);
    // The files are due in the month after the one they report.
    const QDate lastMonth = Clock::today().addMonths(-1);
    // Defaults to the first day of the previous month. On 15 March that is 1 February, and in
    // January addMonths(-1) crosses into December of the year before.
    m_month->setDate(QDate(lastMonth.year(), lastMonth.month(), 1));
    monthLabel->setBuddy(m_month);
    auto *run = new QPushButton(u"&Filtrar"_s, this);
    run->setObjectName(u"cmdFiltrar"_s);
    connect(run, &QPushButton::clicked, this, &TaxReportWindow::filter);

    // Tabs are added in this order, and filter() relabels them by index: 0 sales, 1 voids, 2
    // summary, 3 warnings. Inserting a tab shifts those indices.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"tabReportes"_s);
    addGrid(u"grd607"_s, u"607 - Ventas"_s, m_sales);
    addGrid(u"grd608"_s, u"608 - Anulados"_s, m_voids);
    m_tabs->addTab(buildSummary(), u"Consumidor Final"_s);
    addGrid(u"grdAvisos"_s, u"Avisos"_s, m_warnings);

    m_save607 = new QPushButton(u"Guardar &607..."_s, this);
    m_save607->setObjectName(u"cmdGuardar607"_s);
    connect(m_save607, &QPushButton::clicked, this, [this] { chooseAndSave(Kind::Sales); });
    m_save608 = new QPushButton(u"Guardar 60&8..."_s, this);
    m_save608->setObjectName(u"cmdGuardar608"_s);
    connect(m_save608, &QPushButton::clicked, this, [this] { chooseAndSave(Kind::Voids); });
    m_close = new QPushButton(u"Cerrar"_s, this);
    m_close->setObjectName(u"cmdCerrar"_s);
    connect(m_close, &QPushButton::clicked, this, [this] { closeWindow(this); });

    auto *top = new QHBoxLayout;
    top->addWidget(monthLabel);
    top->addWidget(m_month);
    top->addWidget(run);
    top->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_save607);
    bottom->addWidget(m_save608);
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
    resize(900, 520);

    // Loads the default month straight away. It runs last because it fills the grids, summary
    // boxes and save buttons built above.
    filter();
}

TaxReportWindow::~TaxReportWindow() = default;

// Adds a read-only, row-selecting grid as the next tab. Only the warnings grid stretches its last
// column, the one holding the free-text warning.
QTableView *TaxReportWindow::addGrid(const QString &name, const QString &caption,
                                     TaxLineModel *model)
{
    auto *grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(model == m_warnings);
    m_tabs->addTab(grid, caption);
    return grid;
}

// The consumer page is a note plus one read-only, right-aligned box per SummaryBoxes entry. Each
// box is named so summaryBox() and showSummary() can find it by objectName.
QWidget *TaxReportWindow::buildSummary()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"pagConsumidor"_s);
    auto *form = new QFormLayout(page);
    auto *note = new QLabel(u"Comprobantes de consumidor final por debajo de RD$250,000.00 "
                            "(total con ITBIS y propina): se declaran como un total del mes."_s,
                            page);
    note->setWordWrap(true);
    form->addRow(note);
    for (const auto &[name, caption] : SummaryBoxes) {
        auto *box = new QLineEdit(page);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(260);
        form->addRow(caption, box);
    }
    return page;
}

QPushButton *TaxReportWindow::cmdGuardar(Kind kind) const
{
    // Any kind other than Sales yields the 608 button.
    return kind == Kind::Sales ? m_save607 : m_save608;
}

QLineEdit *TaxReportWindow::summaryBox(const QString &name) const
{
    // Looked up by objectName among all descendants; a name not in SummaryBoxes gives a null
    // pointer.
    return findChild<QLineEdit *>(name);
}

void TaxReportWindow::filter()
{
    // Cleared first so that a read which throws leaves no report. The grids then empty and both
    // save buttons disable.
    m_report.reset();
    try {
        // The setting picks which surcharge TaxMonth treats as the legal tip.
        const int legalTip = InstallSettings::load(m_main.Wdir).legalTipSurcharge;
        m_report = taxreports::TaxMonthReader::read(m_main.database(), m_month->date(), legalTip);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    } catch (const ConfigError &e) {
        Messages::error(this, e.message());
    }
    // Each line is built as the file will show it, through the same MonthlyFiles functions used
    // when writing.
    QList<QStringList> sales;
    QList<QStringList> voids;
    QList<QStringList> warnings;
    if (m_report) {
        for (const taxreports::SaleEntry &s : m_report->sales())
            sales << MonthlyFiles::saleFields(s);
        for (const taxreports::VoidEntry &v : m_report->voids())
            voids << MonthlyFiles::voidFields(v);
        for (const taxreports::TaxWarning &w : m_report->warnings())
            warnings << QStringList{w.invoice ? QString::number(w.invoice) : QString(), w.dispatch,
                                    w.receipt, w.text};
    }
    m_sales->setLines(std::move(sales));
    m_voids->setLines(std::move(voids));
    // Counted before the move, which leaves the list empty.
    const qsizetype warned = warnings.size();
    m_warnings->setLines(std::move(warnings));
    m_tabs->setTabText(0, u"607 - Ventas (%1)"_s.arg(m_sales->lineCount()));
    m_tabs->setTabText(1, u"608 - Anulados (%1)"_s.arg(m_voids->lineCount()));
    // Index 3, because the summary tab at index 2 carries no count.
    m_tabs->setTabText(3, u"Avisos (%1)"_s.arg(warned));
    showSummary();
    m_save607->setEnabled(m_report.has_value());
    m_save608->setEnabled(m_report.has_value());
}

void TaxReportWindow::showSummary()
{
    // Without a report the boxes show a default-constructed ConsumerSummary.
    const taxreports::ConsumerSummary s =
        m_report ? m_report->consumers() : taxreports::ConsumerSummary{};
    summaryBox(u"txtCantidad"_s)->setText(QString::number(s.count));
    // These names must match SummaryBoxes, because summaryBox() returns null for any other.
    const QList<QPair<QString, Money>> amounts = {{u"txtMontoFacturado"_s, s.amountBeforeTax},
                                                  {u"txtITBIS"_s, s.tax},
                                                  {u"txtPropina"_s, s.legalTip},
                                                  {u"txtEfectivo"_s, s.cash},
                                                  {u"txtTarjeta"_s, s.card},
                                                  {u"txtCredito"_s, s.credit}};
    for (const auto &[name, amount] : amounts)
        summaryBox(name)->setText(amount.toDisplayString());
}

QString TaxReportWindow::suggestedFileName(Kind kind) const
{
    // Before any report the RNC part is empty, so the proposed name reads 607__ followed by the
    // period and .txt.
    return MonthlyFiles::fileName(kind, m_report ? m_report->rnc() : QString(), m_month->date());
}

void TaxReportWindow::chooseAndSave(Kind kind)
{
    // The save buttons are disabled without a report, but the slot can also be called directly.
    if (!m_report)
        return;
    // Proposes the standard name in the home folder, with the dialog filtered to text files.
    const QString path = QFileDialog::getSaveFileName(
        this, u"Guardar archivo %1"_s.arg(MonthlyFiles::kindText(kind)),
        QDir::home().filePath(suggestedFileName(kind)), u"Archivos de texto (*.txt)"_s);
    // An empty path means the dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        saveFile(kind, path);
}

bool TaxReportWindow::saveFile(Kind kind, const QString &path)
{
    if (!m_report)
        return false;
    // The RNC goes into the header and the file name, so saving stops without it.
    if (m_report->rnc().isEmpty()) {
        Messages::error(this, u"Registre el RNC de la empresa (Datos de la Empresa) antes de "
                              "guardar el archivo."_s);
        return false;
    }
    // The warnings that count for this file are those about its own kind plus the month-wide ones.
    // For 608, sale warnings are left out.
    const auto about = kind == Kind::Sales ? taxreports::TaxWarning::About::Sale
                                           : taxreports::TaxWarning::About::Void;
    const auto warned = std::count_if(m_report->warnings().cbegin(), m_report->warnings().cend(),
                                      [about](const taxreports::TaxWarning &w) {
                                          return w.about == about ||
                                                 w.about == taxreports::TaxWarning::About::Month;
                                      });
    // With any such warning the user must confirm, and declining returns false without writing.
    if (warned > 0 &&
        !Messages::confirm(this, u"Hay %1 avisos para este archivo (vea \"Avisos\").\r\n"
                                 "Desea guardarlo de todos modos?"_s.arg(warned)))
        return false;
    const QByteArray contents = kind == Kind::Sales ? m_report->salesFile() : m_report->voidsFile();
    // save() returns the error text, empty when the whole file was written.
    if (const QString problem = taxreports::TaxFileCommand::save(path, contents);
        !problem.isEmpty()) {
        Messages::error(this, problem);
        return false;
    }
    Messages::information(this, u"Archivo %1 guardado en %2."_s.arg(
                                    MonthlyFiles::kindText(kind), QDir::toNativeSeparators(path)));
    return true;
}

} // namespace quendra
