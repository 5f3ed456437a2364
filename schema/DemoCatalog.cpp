/*
 * Seeds a database with the demo restaurant's menu from the fixed tree built by menu(), in which
 * classifications hold presentations and presentations hold products. add runs the steps in the
 * order the data needs. Units and kitchen zones get explicit ids from the Unit and Zone enums, and
 * products and classifications store those ids. productGroups finds products by joining them to
 * their classification's name, so it must run after classifications. Units and zones go through
 * insertIfMissing keyed on their id column, while the other rows use insertRow or run with no
 * check for existing rows.
 */
#include "DemoCatalog.h"

#include "SqlRows.h"
#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// Values start at 1 and are written as the literal ids of DAT_UND and DAT_ZDC, and products store
// them directly, so reordering or inserting a member changes the keys that product rows point to.
enum Unit { Unidad = 1, Botella, Plato, Porcion, Vaso };
enum Zone { Cocina = 1, Bar, Freidora, Postres };

struct ProductSeed
{
    QString name;
    int price;
    int unit;
    int openingStock = 0; // products with stock are checked before selling
};

struct PresentationSeed
{
    QString name;
    int price;
    bool prefixName;     // DDT_PPS: the product is shown as "<presentation> <product>"
    bool defaultProduct; // PPD_PPS: sold as its single product, which mirrors it
    QList<ProductSeed> products;
};

struct ClassificationSeed
{
    QString name;
    int zone;
    // Direct detail: the products hang under presentation 1, which has no data of its own.
    bool directDetail;
    QList<PresentationSeed> presentations;
};

// Presentations that have products carry price 0, and the prices sit on the products. A
// presentation with defaultProduct set and no products keeps its own price and becomes a single
// product in classifications(): AGUA at 50, SANCOCHO at 450 and LOS TRES GOLPES at 325. Each
// direct-detail classification holds one unnamed presentation.
QList<ClassificationSeed> menu()
{
    return {
        {u"BEBIDAS"_s,
         Bar,
         false,
         {{u"REFRESCOS"_s,
           0,
           false,
           false,
           {{u"COCA COLA"_s, 75, Botella, 96},
            {u"PEPSI"_s, 75, Botella, 96},
            {u"SPRITE"_s, 75, Botella, 48},
            {u"ROJO"_s, 75, Botella, 48}}},
          {u"JUGO DE"_s,
           0,
           true,
           false,
           {{u"CHINOLA"_s, 125, Vaso}, {u"NARANJA"_s, 125, Vaso}, {u"LIMON"_s, 110, Vaso}}},
          {u"AGUA"_s, 50, false, true, {}},
          {u"CERVEZAS"_s,
           0,
           false,
           false,
           {{u"PRESIDENTE GRANDE"_s, 250, Botella, 120},
            {u"PRESIDENTE PEQUEÑA"_s, 150, Botella, 120},
            {u"BOHEMIA"_s, 160, Botella, 72}}}}},
        {u"PLATOS CRIOLLOS"_s,
         Cocina,
         false,
         {{u"GUISOS"_s,
           0,
           false,
           false,
           {{u"POLLO GUISADO"_s, 350, Plato},
            {u"RES GUISADA"_s, 425, Plato},
            {u"CHIVO GUISADO"_s, 475, Plato}}},
          {u"MOFONGO"_s,
           0,
           true,
           false,
           {{u"DE CHICHARRON"_s, 395, Plato},
            {u"DE POLLO"_s, 375, Plato},
            {u"DE CAMARONES"_s, 575, Plato}}},
          {u"SANCOCHO"_s, 450, false, true, {}}}},
        {u"PICADERAS"_s,
         Freidora,
         true,
         {{u""_s,
           0,
           false,
           false,
           {{u"TOSTONES"_s, 150, Porcion},
            {u"YUCA FRITA"_s, 150, Porcion},
            {u"CHICHARRON DE POLLO"_s, 350, Porcion},
            {u"QUIPES"_s, 45, Unidad, 60},
            {u"PASTELITOS"_s, 50, Unidad, 60},
            {u"QUESO FRITO"_s, 200, Porcion}}}}},
        {u"POSTRES"_s,
         Postres,
         true,
         {{u""_s,
           0,
           false,
           false,
           {{u"FLAN"_s, 150, Porcion},
            {u"DULCE DE LECHE"_s, 125, Porcion},
            {u"TRES LECHES"_s, 175, Porcion}}}}},
        {u"INGREDIENTES EXTRA"_s,
         Cocina,
         true,
         {{u""_s,
           0,
           false,
           false,
           {{u"EXTRA QUESO"_s, 50, Porcion},
            {u"EXTRA AGUACATE"_s, 60, Porcion},
            {u"EXTRA HUEVO"_s, 40, Unidad}}}}},
        {u"DESAYUNOS"_s,
         Cocina,
         false,
         {{u"LOS TRES GOLPES"_s, 325, false, true, {}},
          {u"HUEVOS"_s,
           0,
           true,
           false,
           {{u"REVUELTOS"_s, 150, Plato}, {u"FRITOS"_s, 150, Plato}}}}},
    };
}

// The value list lines up by position with the thirteen column names, so both must change
// together. For example, COCA COLA with stock 96 stores BLI_PDT 96, BLM_PDT 12 and VEX_PDT 1,
// while TOSTONES, with no stock, stores 0 in all three.
void insertProduct(const QSqlDatabase &db, int classification, int presentation, int zone,
                   const ProductSeed &p)
{
    insertRow(db, u"DAT_PDT"_s,
              u"COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT, BLI_PDT, BLM_PDT, VEX_PDT, "
              "DSC_PDT, COD_EDM, IDN_PDT, COD_ZDC"_s,
              {classification, presentation, p.name, p.unit, 1, amount(p.price), p.openingStock,
               p.openingStock > 0 ? 12 : 0, p.openingStock > 0 ? 1 : 0, u""_s, 0, u""_s, zone});
}

} // namespace

// Classifications refer to the unit and zone ids written by the first two steps, and productGroups
// reads the products that classifications inserts.
void DemoCatalog::add(const QSqlDatabase &db)
{
    units(db);
    kitchenZones(db);
    classifications(db);
    comments(db);
    productGroups(db);
}

void DemoCatalog::units(const QSqlDatabase &db)
{
    const QList<QVariantList> rows = {{Unidad, u"UNIDAD"_s, u"UND"_s},
                                      {Botella, u"BOTELLA"_s, u"BOT"_s},
                                      {Plato, u"PLATO"_s, u"PLT"_s},
                                      {Porcion, u"PORCION"_s, u"POR"_s},
                                      {Vaso, u"VASO"_s, u"VSO"_s}};
    // Each seed row gives the id, name and symbol; an empty description and COD_EDM 0 are appended
    // to fill the five columns.
    for (const QVariantList &r : rows)
        insertIfMissing(db, u"DAT_UND"_s, u"ID_UND"_s,
                        u"ID_UND, NOM_UND, SBL_UND, DSC_UND, COD_EDM"_s,
                        r + QVariantList{u""_s, 0});
}

void DemoCatalog::kitchenZones(const QSqlDatabase &db)
{
    const QList<QVariantList> rows = {
        {Cocina, u"COCINA"_s}, {Bar, u"BAR"_s}, {Freidora, u"FREIDORA"_s}, {Postres, u"POSTRES"_s}};
    for (const QVariantList &r : rows)
        insertIfMissing(db, u"DAT_ZDC"_s, u"ID_ZDC"_s, u"ID_ZDC, NOM_ZDC"_s, r);
}

void DemoCatalog::classifications(const QSqlDatabase &db)
{
    // Classification ids are written explicitly as 1 to 6 in menu order (BEBIDAS 1, DESAYUNOS 6),
    // not taken from what the table already holds.
    int classification = 0;
    for (const ClassificationSeed &c : menu()) {
        ++classification;
        insertRow(db, u"DAT_PPP"_s, u"ID_PPP, NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM"_s,
                  {classification, c.name, 1, c.directDetail ? 1 : 0, u""_s, 0});
        // Presentation ids restart at 1 in each classification, so ID_PPS repeats across
        // classifications and a presentation is told apart only by the pair with COD_PPP. AGUA,
        // for instance, is presentation 3 of classification 1.
        int presentation = 0;
        for (const PresentationSeed &p : c.presentations) {
            ++presentation;
            // APL_PPS is 0 for the placeholder presentation of a direct-detail classification and
            // 1 for every other presentation.
            insertRow(db, u"DAT_PPS"_s,
                      u"ID_PPS, COD_PPP, NOM_PPS, DDT_PPS, PRC_PPS, PPD_PPS, APL_PPS, DSC_PPS, "
                      "COD_EDM"_s,
                      {presentation, classification, p.name, p.prefixName ? 1 : 0, amount(p.price),
                       p.defaultProduct ? 1 : 0, c.directDetail ? 0 : 1, u""_s, 0});
            // The mirrored product takes the presentation's name and price, gets no opening stock,
            // and uses a bottle unit in the bar zone or a plate elsewhere. AGUA thus becomes a 50
            // product sold by Botella, and SANCOCHO a 450 one sold by Plato.
            if (p.defaultProduct)
                insertProduct(db, classification, presentation, c.zone,
                              {p.name, p.price, c.zone == Bar ? Botella : Plato});
            for (const ProductSeed &product : p.products)
                insertProduct(db, classification, presentation, c.zone, product);
        }
    }
}

void DemoCatalog::comments(const QSqlDatabase &db)
{
    const QStringList texts = {u"SIN SAL"_s,       u"SIN CEBOLLA"_s, u"BIEN COCIDO"_s,
                               u"TERMINO MEDIO"_s, u"SIN HIELO"_s,   u"POCO HIELO"_s,
                               u"PARA LLEVAR"_s,   u"SALSA APARTE"_s};
    // No id is given, so DAT_CMT assigns its own keys, and nothing checks whether a text already
    // exists.
    for (const QString &t : texts)
        insertRow(db, u"DAT_CMT"_s, u"NOM_CMT, APL_CMT, DSC_CMT, COD_EDM"_s, {t, 1, u""_s, 0});
}

void DemoCatalog::productGroups(const QSqlDatabase &db)
{
    // Groups for the group sales query: every product of a classification.
    const QList<QPair<QString, QString>> groups = {{u"BEBIDAS"_s, u"BEBIDAS"_s},
                                                   {u"COMIDAS"_s, u"PLATOS CRIOLLOS"_s}};
    // Each pair is a group name and the classification that fills it; the two names can differ, as
    // COMIDAS takes PLATOS CRIOLLOS.
    for (const auto &[group, classification] : groups) {
        insertRow(db, u"DAT_GPD"_s, u"NOM_GPD, COD_EDM"_s, {group, 0});
        // Looked up by name: not every driver reports the new key.
        const QVariant groupId =
            scalar(db, u"SELECT MAX(ID_GPD) FROM DAT_GPD WHERE NOM_GPD = ?"_s, {group});
        // Adds one GPD_DTA row per product joined to the named classification: 11 for BEBIDAS
        // (four refrescos, three juices, AGUA and three beers) and 7 for COMIDAS. MAX picks the
        // newest group of that name if one already existed.
        run(db,
            u"INSERT INTO GPD_DTA (COD_GPD, COD_PDT) SELECT ?, DAT_PDT.ID_PDT FROM DAT_PDT "
            "INNER JOIN DAT_PPP ON DAT_PDT.COD_PPP = DAT_PPP.ID_PPP WHERE DAT_PPP.NOM_PPP = ?"_s,
            {groupId, classification});
    }
}

} // namespace quendra::schema
