#pragma once

#include <QList>
#include <QString>

namespace quendra::invoicing {

// Why a receipt was voided, as the tax authority codes it in the monthly
// report of voided receipts (TAN_FAC; 0 on voids stored before the reason
// was asked for).
struct VoidReason
{
    int code = 0; // 1 … 10
    QString name;

    static constexpr int Unknown = 0;
    // What a void reports when it stored none, and what the void window offers first.
    static constexpr int Default = 4;

    static const QList<VoidReason> &all();
    static bool isValid(int code) { return code >= 1 && code <= 10; }
    // "04"
    static QString codeText(int code);
    // "04 - Correccion de la informacion"
    QString caption() const { return codeText(code) + QStringLiteral(" - ") + name; }
};

} // namespace quendra::invoicing
