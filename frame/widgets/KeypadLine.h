#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace quendra {

// The order line a keypad's line editor works on.
struct KeypadLine
{
    QVariant product = 0;         // COD_PDT
    QString productName;          // PDT_FAC / PRO_FAC
    double quantity = 1;          // CTD_FAC
    QString comment;              // CMT_PDT
    QVariant standardComment = 0; // COD_CMT
    QString standardCommentName;
    bool portion = false; // EDP_FAC
    bool starter = false; // MPE_FAC

    // A product tapped again on the same line raises its quantity.
    void putProduct(const QVariant &id, const QString &name)
    {
        if (product.toLongLong() == id.toLongLong() && product.toLongLong() != 0) {
            quantity += 1;
        } else {
            quantity = 1;
            product = id;
        }
        productName = name;
    }
    bool hasProduct() const { return !product.isNull() && product.toLongLong() != 0; }
};

} // namespace quendra

Q_DECLARE_METATYPE(quendra::KeypadLine)
