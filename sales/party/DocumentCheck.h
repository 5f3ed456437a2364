#pragma once

#include <QString>

namespace quendra {

// A typed company document (RNC or cedula) judged before any search: refused
// when it cannot be a number at all, or only warned about when its check digit
// fails, since some genuine numbers do.
struct DocumentCheck
{
    enum class Verdict { Refused, CheckDigitWrong, Valid };

    Verdict verdict = Verdict::Refused;
    QString digits; // the number without separators

    // documentType: 1 RNC (9 digits), 2 cedula (11 digits), 0 either.
    static DocumentCheck of(const QString &typed, int documentType);
};

} // namespace quendra
