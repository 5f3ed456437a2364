/*
 * Holds the sales program's own menu entries as one ordered table. Each menu path is a "/"-joined
 * chain of captions that SalesMainWindow::addEntry splits into nested menus. The entries keep the
 * order addEntry creates them in.
 */
#include "SalesMenus.h"

using namespace Qt::StringLiterals;

namespace quendra {

const QList<SalesMenuEntry> &salesMenuEntries()
{
    const QString generate = u"&Generar"_s;
    const QString invoices = u"&Generar/&Facturas"_s;
    const QString shift = u"&Operaciones de Turno"_s;
    const QString voids = u"&Operaciones de Turno/&Anulacion"_s;
    const QString maintenance = u"&Mantenimiento"_s;
    const QString customers = u"&Mantenimiento/&Clientes"_s;
    const QString queries = u"&Consultas"_s;
    const QString invoiceQueries = u"&Consultas/&Facturas"_s;
    // Built once, on the first call, and returned by reference afterwards; the path strings above
    // matter only for that first call. The fields follow SalesMenuEntry: path, name, caption,
    // shortcut, group limit, hidden. Local1 and Delivery1 keep limit 0 because their rights come
    // from EVL_USR and EVD_USR instead.
    static const QList<SalesMenuEntry> entries = {
        {invoices, u"Local1"_s, u"&Local"_s, QKeySequence(Qt::Key_F9)},
        {invoices, u"Delivery1"_s, u"&Delivery"_s, QKeySequence(Qt::Key_F10)},
        {invoices, u"DeliveryenProceso1"_s, u"&Delivery en Proceso"_s,
         QKeySequence(Qt::CTRL | Qt::Key_F9), 5, true},
        {generate, u"Despachos1"_s, u"&Despachos"_s, QKeySequence(Qt::Key_F11), 5},
        {generate, u"CuadredeEfectivo1"_s, u"&Cuadre de Efectivo"_s, QKeySequence(Qt::Key_F12), 5},
        {generate, u"ReportesWEB1"_s, u"&Reportes WEB"_s, {}, 3},
        {shift, u"CambiodeTurno1"_s, u"&Cambio de Turno"_s, {}, 5},
        {shift, u"Cambiodedia1"_s, u"Cambio de &dia"_s, {}, 3},
        {shift, u"Moverfacturasdedia1"_s, u"Mover &facturas de dia"_s, {}, 3},
        {voids, u"Facturas3"_s, u"&Facturas"_s, {}, 3},
        {voids, u"CuadredeEfectivo3"_s, u"&Cuadre de Efectivo"_s, {}, 3},
        {maintenance, u"DatosdelaCompania1"_s, u"&Datos de la Compañia"_s, {}, 3},
        {maintenance, u"Parametros1"_s, u"&Parametros"_s, {}, 3},
        {maintenance, u"NumerodeComprobanteFiscal1"_s, u"N&umero de Comprobante Fiscal"_s, {}, 3},
        {maintenance, u"Turnos1"_s, u"&Turnos"_s, {}, 3},
        {maintenance, u"Mesas1"_s, u"&Mesas"_s, {}, 4},
        {customers, u"Lista1"_s, u"&Lista"_s, {}, 5},
        {customers, u"Sectores1"_s, u"&Sectores"_s, {}, 5},
        {maintenance, u"Companias1"_s, u"C&ompañias"_s, {}, 5},
        {maintenance, u"RegistrodeQuejas1"_s, u"&Registro de Quejas"_s, {}, 3},
        {maintenance, u"Deliverys1"_s, u"D&eliverys"_s, {}, 5},
        {maintenance, u"Facturas2"_s, u"&Facturas"_s, {}, 3},
        {maintenance, u"CuadredeEfectivo2"_s, u"&Cuadre de Efectivo"_s, {}, 3},
        {invoiceQueries, u"Resumen1"_s, u"&Resumen"_s, {}, 3},
        {invoiceQueries, u"EstadodeOrdenes1"_s, u"&Estado de Ordenes"_s, {}, 4},
        {queries, u"VentasporPeriodo1"_s, u"&Ventas por Periodo"_s, {}, 3},
        {queries, u"VentasDiarias1"_s, u"&Ventas Diarias"_s, {}, 3},
        {queries, u"VentasDiariasGrupo1"_s, u"Ventas &Diarias (Grupo)"_s, {}, 3},
    };
    return entries;
}

} // namespace quendra
