/*
 * Builds the unsigned XML trees for a stored sale. build produces the full e-CF for invoices and
 * credit notes, and summary produces the shorter consumer summary. Each add* helper appends one
 * section to an XmlTree, and build calls them in the element order of the document. The helpers
 * read amounts that ReceiptFigures has already rounded. Amounts are written with two decimals
 * through amount, and prices and exchange rates with four. Many helpers return an empty text for a
 * value that should not appear, and prune runs on the finished tree just before it is returned.
 */
#include "ReceiptDocument.h"

#include "audit/dgii/files/MonthlyFiles.h"
#include "frame/TaxIds.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra::ecf {

namespace {

using Tree = XmlTree;

// Every two-decimal amount uses the same text format as the monthly sales files.
QString amount(Money m)
{
    return taxreports::MonthlyFiles::amountText(m);
}

// Zero is left out where the schema wants a value above zero or the field is optional.
QString positive(Money m)
{
    // Negative amounts are treated as absent too, so an exempt amount of zero or below yields an
    // empty text.
    return m > Money() ? amount(m) : QString();
}

// Splits the raw units by Money::Scale and pads the remainder to four digits. Assuming a Scale of
// 10000, 1234567 units give "123.4567" and 50 units give "0.0050".
QString fourDecimals(std::int64_t units)
{
    return u"%1.%2"_s.arg(units / Money::Scale).arg(units % Money::Scale, 4, 10, QChar(u'0'));
}

QString rateText(invoicing::Rate rate)
{
    // A rate is shown as a money amount built from the same units, so it gets the two-decimal
    // amount format.
    return amount(Money::fromUnits(rate.units()));
}

QString limited(const QString &text, int length)
{
    // Runs of whitespace collapse to one space before the cut, so the limit counts the visible
    // text.
    return text.simplified().left(length);
}

// The buyer's name on a consumer receipt that names nobody.
QString buyerName(const StoredSale &sale)
{
    return sale.buyerName.isEmpty() ? u"CONSUMIDOR FINAL"_s : sale.buyerName;
}

// When digitsOf yields ten digits such as 8095551234, the text is 809-555-1234. Any other count
// gives an empty text, and the phone table is then skipped.
QString phoneText(const QString &typed)
{
    const QString digits = TaxIds::digitsOf(typed);
    if (digits.size() != 10)
        return {};
    return digits.left(3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6);
}

QString emailText(const QString &typed)
{
    static const QRegularExpression form(u"^\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*$"_s);
    return typed.size() <= 80 && form.match(typed).hasMatch() ? typed : QString();
}

// Payment form codes are 1 for cash, 3 for card and 4 for credit. A form with a zero or negative
// amount gets no entry, so a sale paid wholly in cash lists a single FormaDePago.
void addPayments(xmlNodePtr idDoc, const ReceiptFigures &f)
{
    xmlNodePtr table = Tree::add(idDoc, "TablaFormasPago");
    const std::pair<int, Money> payments[] = {{1, f.cash}, {3, f.card}, {4, f.credit}};
    for (const auto &[form, paid] : payments) {
        if (paid <= Money())
            continue;
        xmlNodePtr p = Tree::add(table, "FormaDePago");
        Tree::add(p, "FormaPago", QString::number(form));
        Tree::add(p, "MontoPago", amount(paid));
    }
}

// whole is false only for the summary, which carries just the RNC, the name and the issue date.
void addIssuer(xmlNodePtr header, const StoredSale &sale, bool whole)
{
    const Issuer &i = sale.issuer;
    xmlNodePtr issuer = Tree::add(header, "Emisor");
    Tree::add(issuer, "RNCEmisor", i.rnc);
    Tree::add(issuer, "RazonSocialEmisor", limited(i.name, 150));
    if (whole) {
        Tree::add(issuer, "DireccionEmisor", limited(i.address, 100));
        if (const QString phone = phoneText(i.phone); !phone.isEmpty())
            Tree::add(Tree::add(issuer, "TablaTelefonoEmisor"), "TelefonoEmisor", phone);
        Tree::add(issuer, "CorreoEmisor", emailText(i.email));
        // A dispatch number longer than 20 characters is left out rather than cut.
        if (sale.invoice.dispatch.size() <= 20)
            Tree::add(issuer, "NumeroFacturaInterna", sale.invoice.dispatch);
    }
    Tree::add(issuer, "FechaEmision", ReceiptDocument::dateText(sale.invoice.date));
}

// With always false (credit notes), a sale with neither document digits nor a buyer name gets no
// Comprador section. Otherwise an empty name falls back to CONSUMIDOR FINAL.
void addBuyer(xmlNodePtr header, const StoredSale &sale, bool always)
{
    const QString document = TaxIds::digitsOf(sale.invoice.document);
    if (!always && document.isEmpty() && sale.buyerName.isEmpty())
        return;
    xmlNodePtr buyer = Tree::add(header, "Comprador");
    Tree::add(buyer, "RNCComprador", document);
    Tree::add(buyer, "RazonSocialComprador", limited(buyerName(sale), 150));
}

// Totales (and OtraMoneda, with the suffixes it gives every name).
void addTotals(xmlNodePtr parent, const ReceiptFigures &f, const Ledger &l, bool foreign,
               bool summary)
{
    // Picks either the plain or the OtraMoneda element name, so one body writes both the local and
    // the foreign section.
    const auto name = [foreign](const char *base, const char *foreignName) {
        return foreign ? foreignName : base;
    };
    xmlNodePtr t = Tree::add(parent, foreign ? "OtraMoneda" : "Totales");
    if (foreign) {
        Tree::add(t, "TipoMoneda", f.currencyCode);
        Tree::add(t, "TipoCambio", fourDecimals(f.exchangeRate.units()));
    }
    // Billing 4 is the exempt case: it writes no taxed amount or ITBIS elements, only MontoExento,
    // any tip and the total.
    const bool taxed = f.billing != 4;
    if (taxed) {
        Tree::add(t, name("MontoGravadoTotal", "MontoGravadoTotalOtraMoneda"), amount(l.taxable));
        // Billing 1 fills the 18 % slot and billing 2 the 16 % slot, each holding the whole
        // taxable base.
        Tree::add(t,
                  f.billing == 1 ? name("MontoGravadoI1", "MontoGravado1OtraMoneda")
                                 : name("MontoGravadoI2", "MontoGravado2OtraMoneda"),
                  amount(l.taxable));
    }
    Tree::add(t, name("MontoExento", "MontoExentoOtraMoneda"), positive(l.exempt));
    if (taxed) {
        // The ITBIS rate itself appears only in the local section of the full document.
        if (!foreign && !summary)
            Tree::add(t, f.billing == 1 ? "ITBIS1" : "ITBIS2", QString::number(f.taxRate));
        Tree::add(t, name("TotalITBIS", "TotalITBISOtraMoneda"), amount(l.tax));
        Tree::add(t,
                  f.billing == 1 ? name("TotalITBIS1", "TotalITBIS1OtraMoneda")
                                 : name("TotalITBIS2", "TotalITBIS2OtraMoneda"),
                  amount(l.tax));
    }
    // The legal tip is stated as additional tax type 001. Its rate is omitted from the summary.
    if (l.tip > Money()) {
        Tree::add(t, name("MontoImpuestoAdicional", "MontoImpuestoAdicionalOtraMoneda"),
                  amount(l.tip));
        xmlNodePtr taxes =
            Tree::add(t, name("ImpuestosAdicionales", "ImpuestosAdicionalesOtraMoneda"));
        xmlNodePtr tip = Tree::add(taxes, name("ImpuestoAdicional", "ImpuestoAdicionalOtraMoneda"));
        Tree::add(tip, name("TipoImpuesto", "TipoImpuestoOtraMoneda"), u"001"_s);
        if (!summary)
            Tree::add(tip, name("TasaImpuestoAdicional", "TasaImpuestoAdicionalOtraMoneda"),
                      rateText(f.tipRate));
        Tree::add(tip, name("OtrosImpuestosAdicionales", "OtrosImpuestosAdicionalesOtraMoneda"),
                  amount(l.tip));
    }
    Tree::add(t, name("MontoTotal", "MontoTotalOtraMoneda"), amount(l.total));
}

// Item i reads the i-th entry of itemPrices and itemAmounts. ledgerOf appends one entry per sale
// line in the same order, so these lists line up with sale.lines in both ledgers.
void addItems(xmlNodePtr root, const StoredSale &sale, const ReceiptFigures &f)
{
    xmlNodePtr items = Tree::add(root, "DetallesItems");
    for (qsizetype i = 0; i < sale.lines.size(); ++i) {
        const SaleLine &line = sale.lines.at(i);
        xmlNodePtr item = Tree::add(items, "Item");
        Tree::add(item, "NumeroLinea", QString::number(i + 1));
        Tree::add(item, "IndicadorFacturacion", QString::number(f.billing));
        Tree::add(item, "NombreItem",
                  line.product.isEmpty() ? u"Artículo"_s : limited(line.product, 80));
        Tree::add(item, "IndicadorBienoServicio", u"1"_s);
        Tree::add(item, "CantidadItem", QString::number(line.quantity));
        Tree::add(item, "PrecioUnitarioItem", fourDecimals(f.local.itemPrices.at(i).units()));
        // Every line is marked as bearing tax 001 whenever the invoice has a legal tip.
        if (f.local.tip > Money())
            Tree::add(Tree::add(Tree::add(item, "TablaImpuestoAdicional"), "ImpuestoAdicional"),
                      "TipoImpuesto", u"001"_s);
        if (f.foreign) {
            xmlNodePtr other = Tree::add(item, "OtraMonedaDetalle");
            Tree::add(other, "PrecioOtraMoneda", fourDecimals(f.foreign->itemPrices.at(i).units()));
            Tree::add(other, "MontoItemOtraMoneda", amount(f.foreign->itemAmounts.at(i)));
        }
        Tree::add(item, "MontoItem", amount(f.local.itemAmounts.at(i)));
    }
}

// States the gap between the lines and the base as one global discount or surcharge, then the
// other surcharges as a second entry. Amounts are always written positive, and TipoAjuste carries
// the direction.
void addAdjustments(xmlNodePtr root, const StoredSale &sale, const ReceiptFigures &f)
{
    xmlNodePtr list = Tree::add(root, "DescuentosORecargos");
    int number = 0;
    const auto add = [&](bool discount, const QString &text, Money local, Money foreign,
                         int billing) {
        xmlNodePtr a = Tree::add(list, "DescuentoORecargo");
        // number counts only the entries actually added, so a sale with no line adjustment numbers
        // its surcharge entry 1.
        Tree::add(a, "NumeroLinea", QString::number(++number));
        Tree::add(a, "TipoAjuste", discount ? u"D"_s : u"R"_s);
        Tree::add(a, "DescripcionDescuentooRecargo", limited(text, 45));
        Tree::add(a, "TipoValor", u"$"_s);
        Tree::add(a, "MontoDescuentooRecargo", amount(local));
        if (f.foreign)
            Tree::add(a, "MontoDescuentooRecargoOtraMoneda", amount(foreign));
        Tree::add(a, "IndicadorFacturacionDescuentooRecargo", QString::number(billing));
    };
    const Money adjust = f.local.lineAdjustment;
    if (adjust != Money()) {
        // A positive adjustment means the lines exceed the base. Lines of 110.00 on a base of
        // 100.00 give D 10.00, while lines of 99.99 give R 0.01.
        const bool discount = adjust > Money();
        Money foreign = f.foreign ? f.foreign->lineAdjustment : Money();
        // The other currency's own rounding may go the other way: then it states none.
        if (discount ? foreign < Money() : foreign > Money())
            foreign = Money();
        // The text names the sale's discount percentage when there is one. It says Descuento when
        // a negative other surcharge lowered the total, and otherwise calls the gap a rounding
        // adjustment.
        const QString text = sale.discountPercent.isPositive()
                                 ? u"Descuento %1 %"_s.arg(rateText(sale.discountPercent))
                             : f.local.otherSurcharge < Money() ? u"Descuento"_s
                                                                : u"Ajuste por redondeo"_s;
        add(discount, text, discount ? adjust : -adjust, discount ? foreign : -foreign, f.billing);
    }
    if (f.local.otherSurcharge > Money()) {
        QStringList names;
        for (const QString &n : {sale.surcharge1Name, sale.surcharge2Name}) {
            if (!n.isEmpty())
                names << n;
        }
        // Several surcharge names are joined with commas. The entry is billed with indicator 4,
        // the exempt one, matching ledgerOf, which counts these surcharges in the exempt amount. A
        // negative foreign figure is written as zero.
        add(false, names.isEmpty() ? u"Recargo"_s : names.join(u", "_s), f.local.otherSurcharge,
            f.foreign ? std::max(f.foreign->otherSurcharge, Money()) : Money(), 4);
    }
}

// Builds the full e-CF. A non-null reference turns it into a credit note: the payment table is
// dropped, the buyer is no longer forced, and a reference section is added.
std::unique_ptr<XmlTree> build(const StoredSale &sale, const ReceiptFigures &f, int type,
                               const QString &number, const CreditNoteReference *reference,
                               const QDateTime &signedAt, const QDate &sequenceExpiry)
{
    auto tree = std::make_unique<XmlTree>("ECF");
    xmlNodePtr header = Tree::add(tree->root(), "Encabezado");
    Tree::add(header, "Version", u"1.0"_s);
    xmlNodePtr id = Tree::add(header, "IdDoc");
    Tree::add(id, "TipoeCF", QString::number(type));
    Tree::add(id, "eNCF", number);
    // Types 32 and 34 carry no sequence expiry, which is why creditNote passes an empty date.
    if (ReceiptDocument::needsSequenceExpiry(type))
        Tree::add(id, "FechaVencimientoSecuencia", ReceiptDocument::dateText(sequenceExpiry));
    if (reference)
        Tree::add(id, "IndicadorNotaCredito",
                  reference->originalDate.daysTo(sale.invoice.date) > 30 ? u"1"_s : u"0"_s);
    // Type 44 omits this indicator.
    if (type != 44)
        Tree::add(id, "IndicadorMontoGravado", u"0"_s);
    Tree::add(id, "TipoIngresos", u"01"_s);
    // Any credit portion marks the whole payment as credit (2); otherwise it is cash (1).
    Tree::add(id, "TipoPago", f.credit > Money() ? u"2"_s : u"1"_s);
    if (!reference)
        addPayments(id, f);
    addIssuer(header, sale, true);
    addBuyer(header, sale, !reference);
    addTotals(header, f, f.local, false, false);
    if (f.foreign)
        addTotals(header, f, *f.foreign, true, false);
    addItems(tree->root(), sale, f);
    addAdjustments(tree->root(), sale, f);
    if (reference) {
        xmlNodePtr ref = Tree::add(tree->root(), "InformacionReferencia");
        Tree::add(ref, "NCFModificado", reference->original);
        Tree::add(ref, "FechaNCFModificado", ReceiptDocument::dateText(reference->originalDate));
        Tree::add(ref, "CodigoModificacion", u"1"_s);
    }
    // The signing moment is written as text before signing, so the caller must pass the same time
    // it records.
    Tree::add(tree->root(), "FechaHoraFirma", ReceiptDocument::dateTimeText(signedAt));
    tree->prune();
    return tree;
}

} // namespace

QString ReceiptDocument::dateText(const QDate &date)
{
    return date.toString(u"dd-MM-yyyy"_s);
}

// Seconds are the finest unit written, which is why ReceiptIssuer truncates its signing time to
// the second.
QString ReceiptDocument::dateTimeText(const QDateTime &moment)
{
    return moment.toString(u"dd-MM-yyyy HH:mm:ss"_s);
}

std::unique_ptr<XmlTree> ReceiptDocument::invoice(const StoredSale &sale,
                                                  const ReceiptFigures &figures,
                                                  const QDateTime &signedAt,
                                                  const QDate &sequenceExpiry)
{
    return build(sale, figures, figures.ecfType, sale.invoice.receipt, nullptr, signedAt,
                 sequenceExpiry);
}

std::unique_ptr<XmlTree> ReceiptDocument::creditNote(const StoredSale &sale,
                                                     const ReceiptFigures &figures,
                                                     const CreditNoteReference &reference,
                                                     const QDateTime &signedAt)
{
    // A credit note is always type 34, takes the note's own e-NCF as its number and passes no
    // sequence expiry.
    return build(sale, figures, 34, reference.number, &reference, signedAt, {});
}

// The summary repeats the receipt's number, payments, issuer, buyer and local totals, but has no
// items, adjustments or reference. It always includes a Comprador. The security code of the signed
// e-CF ties the two documents together.
std::unique_ptr<XmlTree> ReceiptDocument::summary(const StoredSale &sale, const ReceiptFigures &f,
                                                  const QString &securityCode)
{
    auto tree = std::make_unique<XmlTree>("RFCE");
    xmlNodePtr header = Tree::add(tree->root(), "Encabezado");
    Tree::add(header, "Version", u"1.0"_s);
    xmlNodePtr id = Tree::add(header, "IdDoc");
    Tree::add(id, "TipoeCF", QString::number(f.ecfType));
    Tree::add(id, "eNCF", sale.invoice.receipt);
    Tree::add(id, "TipoIngresos", u"01"_s);
    Tree::add(id, "TipoPago", f.credit > Money() ? u"2"_s : u"1"_s);
    addPayments(id, f);
    addIssuer(header, sale, false);
    addBuyer(header, sale, true);
    // Passing true for summary drops the ITBIS rate and the tip rate.
    addTotals(header, f, f.local, false, true);
    Tree::add(header, "CodigoSeguridadeCF", securityCode);
    tree->prune();
    return tree;
}

} // namespace quendra::ecf
