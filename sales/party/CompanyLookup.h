#pragma once

#include <QSqlDatabase>
#include <QString>

class QWidget;

namespace quendra {

// Finding the company an order is made out to by its document number, and
// adding it from the tax registry file when it is not recorded yet: the
// questions and messages of the company search, in their order.
class CompanyLookup
{
public:
    CompanyLookup(QWidget *parent, const QSqlDatabase &db, const QString &registryFile);

    // The company of that document (0 when none was found or added).
    // documentType: 1 RNC, 2 cedula, 0 either.
    int find(const QString &document, int documentType);

private:
    int addFromRegistry(const QString &document, int documentType);

    QWidget *m_parent;
    QSqlDatabase m_db;
    QString m_registryFile;
};

} // namespace quendra
