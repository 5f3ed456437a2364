/*
 * Builds the accept and cancel buttons as children of owner. A stretch pushes both to the right,
 * and the layout is returned unparented for the caller to place.
 */
#include "AcceptCancelRow.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

AcceptCancelRow makeAcceptCancelRow(QWidget *owner)
{
    AcceptCancelRow row{new QHBoxLayout, new QPushButton(u"&Aceptar"_s, owner),
                        new QPushButton(u"&Cancelar"_s, owner)};
    row.accept->setObjectName(u"cmdAceptar"_s);
    row.cancel->setObjectName(u"cmdCancelar"_s);
    row.layout->addStretch(1);
    row.layout->addWidget(row.accept);
    row.layout->addWidget(row.cancel);
    return row;
}

} // namespace quendra
