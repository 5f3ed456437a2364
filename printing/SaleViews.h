#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace quendra {
class ReportRun;
}

namespace quendra::printing {

using Rows = QList<QVariantMap>;

// The rows a sale's reports print, read with bound values. Headers carry every
// column of their row plus the resolved names the layouts show; lines carry
// the printed description. Card numbers come out truncated and card expiry
// dates not at all.
class SaleViews
{
public:
    // Header of a stored invoice (DAT_FAC) by ID_FAC: SUB_CLT, PCT_CLT,
    // EXT_SCLT, IMP3_FAC (tax plus surcharge 1), NCF_FAC, CAJ_FAC (the last
    // modifier, else the creator), MSS_FAC, DVY_FAC, CCMP_FAC, TEL_CLT,
    // SCT_CLT, CLT_PCT, SBL_MND, TNCF_FAC (receipt type), CAM_FAC (waiter),
    // DES2_FAC (discount amount) and the flags HAY_DES, HAY_PMT1, HAY_PMT2,
    // HAY_TAR, HAY_CCMP ("S" or empty).
    static std::optional<QVariantMap> invoiceHeader(const QSqlDatabase &db, qint64 invoiceId);
    // Header of a table account (DAT_FAC2) by ID_FAC2, with the same names
    // where the account has the column.
    static std::optional<QVariantMap> accountHeader(const QSqlDatabase &db, qint64 accountRowId);
    // The account whose working id this is, if one still has it.
    static std::optional<QVariantMap> accountHeaderOf(const QSqlDatabase &db, int workingId);

    enum class LineSet {
        Stored,        // FAC_DTA of an invoice
        Working,       // FAC_DTA12 of a working id
        UnsentStored,  // FAC_DTA of an invoice, EDI_FAC = 0
        UnsentWorking, // FAC_DTA12 of a working id, EDI_FAC = 0
        UnsentTable,   // FAC_DTA12 of every open account of a table, EDI_FAC = 0
    };
    // ID_DTA, COD_FAC, COD_PDT, PDT_FAC (as printed), CTD_FAC, PRE_FAC,
    // VAL_FAC, MPE_FAC, COD_ZDC, NOM_ZDC, and for a table CTA_FAC (account
    // name) and COD_CTA. Kitchen sets come in zone order.
    static Rows lines(const QSqlDatabase &db, LineSet set, qint64 key);

    static const QStringList &headerMoney();
    static const QStringList &lineMoney();

    // DAT_CMP, DAT_PMT and CLT_PCT, which every sale report reads.
    static void addCommonViews(ReportRun &run, const QSqlDatabase &db);
    // DAT_PMT.IMOD_PMT, the printer of order sheets.
    static QString ordersPrinter(const QSqlDatabase &db);
};

} // namespace quendra::printing
