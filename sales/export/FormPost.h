#pragma once

#include "CurlTransfer.h"

#include <QList>
#include <QPair>

namespace quendra {

// A multipart form POST (http or https). Any status outside 2xx is a failure
// carrying the status and the start of the server's answer.
class FormPost
{
public:
    using Fields = QList<QPair<QString, QString>>;

    static TransferOutcome send(const QString &url, const Fields &fields,
                                const TransferOptions &options,
                                const TransferProgress &progress = {});
};

} // namespace quendra
