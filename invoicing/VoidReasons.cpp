/*
 * Holds the fixed list of void reasons by tax-authority code and formats a code as two zero-padded
 * digits.
 */
#include "VoidReasons.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

const QList<VoidReason> &VoidReason::all()
{
    // Built once, on the first call, and shared by every later caller.
    static const QList<VoidReason> reasons = {
        {1, u"Deterioro de factura pre-impresa"_s},
        {2, u"Errores de impresion (factura pre-impresa)"_s},
        {3, u"Impresion defectuosa"_s},
        {4, u"Correccion de la informacion"_s},
        {5, u"Cambio de productos"_s},
        {6, u"Devolucion de productos"_s},
        {7, u"Omision de productos"_s},
        {8, u"Errores en secuencias de NCF"_s},
        {9, u"Por cese de operaciones"_s},
        {10, u"Perdida o hurto de talonarios"_s},
    };
    return reasons;
}

QString VoidReason::codeText(int code)
{
    // Pads to at least two digits with '0': 4 gives "04", 10 gives "10".
    return u"%1"_s.arg(code, 2, 10, QChar(u'0'));
}

} // namespace quendra::invoicing
