/*
 * Builds the export's file name and date texts, and reduces a stored branch code to plain digits.
 */
#include "ExportName.h"

#include "frame/Helpers.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace quendra {

ExportRange ExportRange::ordered(const QDate &a, const QDate &b)
{
    // Equal dates stay as given.
    return b < a ? ExportRange{b, a} : ExportRange{a, b};
}

std::optional<QString> ExportName::branchCode(const QVariant &stored)
{
    const QString text = stored.toString().trimmed();
    // Example: " 007 " trims to 007 and returns "7"; "123456" (six digits) or "1a" gives nullopt.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Leading zeros would give two names to one branch.
    return QString::number(text.toInt());
}

QString ExportName::of(const QString &branch, const ExportRange &range)
{
    return u"exp_"_s + branch + u'_' + fecha_texto(0, u'_', range.from) + u"_a_"_s +
           fecha_texto(0, u'_', range.to);
}

QString ExportName::formDate(const QDate &date)
{
    return fecha_texto(2, u'-', date);
}

} // namespace quendra
