/*
 * Turns a stored cash count into a printed report. print loads the row through CashCountStore,
 * warns when the counted total falls below the invoiced one, and picks one of four project files
 * with fileFor. It then feeds ReportRun two views: the single DAT_CDE row built by viewRow and all
 * DAT_CMP company rows. Database and report errors are shown over the parent and give an empty
 * path, as does a count that no longer exists.
 */
#include "CashCountReport.h"

#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/report/ReportError.h"
#include "frame/report/ReportRun.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// One query per call, so viewRow runs two; an unknown user id gives an empty name.
QString userName(const QSqlDatabase &db, int userId)
{
    return scalar(db, u"SELECT NMR_USR FROM DAT_USR WHERE ID_USR = ?"_s, {userId}).toString();
}

QVariant money(Money value)
{
    return QVariant::fromValue(value);
}

} // namespace

QString CashCountReport::fileFor(const CashCountRow &row)
{
    // For example, counting 900 against 1000 invoiced gives a difference of -100, so the count is
    // short; an exact match or a surplus takes the rptCDE2 pair.
    const bool short_ = row.difference() < Money();
    if (short_)
        return row.valid ? u"rptCDE3.rav"_s : u"rptCDE32.rav"_s;
    return row.valid ? u"rptCDE2.rav"_s : u"rptCDE22.rav"_s;
}

QString CashCountReport::generalNumber(Money value)
{
    QString text = value.toPlainString();
    // Only text with a decimal point is trimmed, so "100" keeps its zeros. "-100.0000" becomes
    // "-100." and then "-100", and "-12.5000" becomes "-12.5".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString CashCountReport::shortfallText(Money difference)
{
    return u"El Cuadre es Insatisfactorio, existe una diferencia de: RD$ "_s +
           generalNumber(difference);
}

QVariantMap CashCountReport::viewRow(const QSqlDatabase &db, const CashCountRow &row)
{
    const ShiftBalances &b = row.balances;
    // Keys are DAT_CDE's own columns plus derived BAL_CDE (counted total), TOT_FAC (invoiced
    // total) and BAL_GEN (their difference), with the shift, register and user names. EST_CDE is 1
    // for valid and 0 for voided.
    return {
        {u"ID_CDE"_s, row.id},
        {u"FCH_CDE"_s, row.shift.date},
        {u"COD_TRN"_s, row.shift.shift},
        {u"COD_CJA"_s, row.shift.cashRegister},
        {u"MTE_CDE"_s, money(row.cash)},
        {u"MPG_CDE"_s, money(row.payments)},
        {u"MTT_CDE"_s, money(row.card)},
        {u"BEF_FAC"_s, money(b.cash)},
        {u"BTR_FAC"_s, money(b.card)},
        {u"NPE_FAC"_s, b.removedUnits},
        {u"VPE_FAC"_s, money(b.removedValue)},
        {u"NDC_FAC"_s, b.cancelledAccounts},
        {u"VDC_FAC"_s, money(b.cancelledValue)},
        {u"COD_USR1"_s, row.createdBy},
        {u"COD_USR2"_s, row.changedBy},
        {u"EST_CDE"_s, row.valid ? 1 : 0},
        {u"BAL_CDE"_s, money(row.countedTotal())},
        {u"TOT_FAC"_s, money(row.invoicedTotal())},
        {u"BAL_GEN"_s, money(row.difference())},
        {u"TRN_ICT"_s, row.shiftName},
        {u"CJA_CDE"_s, row.registerName},
        {u"NOM1_USR"_s, userName(db, row.createdBy)},
        {u"NOM2_USR"_s, userName(db, row.changedBy)},
    };
}

QString CashCountReport::print(MainWindowBase &main, QWidget *parent, qint64 countId)
{
    try {
        const std::optional<CashCountRow> row = CashCountStore::load(main.database(), countId);
        // A count deleted meanwhile prints nothing and shows no message.
        if (!row)
            return {};
        // The shortfall warning comes before the report runs, for voided counts as well as valid
        // ones.
        if (row->difference() < Money())
            Messages::warning(parent, shortfallText(row->difference()));
        ReportRun report(main.Wdir, main.context().settings);
        report.setParentWidget(parent);
        report.setProjectFile(fileFor(*row));
        report.addView(u"DAT_CDE"_s, QList<QVariantMap>{viewRow(main.database(), *row)});
        QSqlQuery company = run(main.database(), u"SELECT * FROM DAT_CMP ORDER BY ID_CMP"_s);
        report.addView(u"DAT_CMP"_s, company);
        report.execute();
        return report.archivedPdf();
    } catch (const DbError &e) {
        Messages::error(parent, e.userText());
    } catch (const ReportError &e) {
        Messages::error(parent, e.message());
    }
    return {};
}

} // namespace quendra
