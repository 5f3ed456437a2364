#pragma once

#include "frame/Money.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// What the keypads read of the catalog: the rows behind a button and the
// product a line is priced from.
class CatalogReader
{
public:
    struct Classification
    {
        int id = 0;
        QString name;
        bool directDetail = false; // DDT_PPP: its products hang under presentation 1
    };

    struct Presentation
    {
        int classification = 0;
        int id = 0;
        QString name;
        bool defaultProduct = false; // PPD_PPS: sold as its first product
    };

    struct Product
    {
        int id = 0;
        QString displayName;     // presentation name in front when flagged so
        Money price;             // PRC_PDT, local currency
        int minimum = 0;         // BLM_PDT
        bool checkStock = false; // VEX_PDT
        int kitchenZone = 0;     // COD_ZDC
    };

    // The grids' statements: every row, in key order, of one level.
    static QString classificationsSql();
    static QString presentationsSql(); // binds the classification
    static QString productsSql();      // binds classification, presentation
    static QString commentsSql();

    static std::optional<Classification> classification(const QSqlDatabase &db, int id);
    static std::optional<Presentation> presentation(const QSqlDatabase &db, int classification,
                                                    int id);
    // The first product of a presentation (the one a default presentation sells).
    static std::optional<int> firstProduct(const QSqlDatabase &db, int classification,
                                           int presentation);
    static std::optional<Product> product(const QSqlDatabase &db, int id);
    // NOM_CMT of a standard comment; empty for 0 or a missing one.
    static QString commentName(const QSqlDatabase &db, int id);
};

} // namespace quendra
