/*
 * Owns a throwaway SQLite in-memory connection with the ITM and USR_BTR tables, seeding ITM with
 * numbered rows whose APL_ITM alternates and whose COD_EDM is 7.
 */
#include "WidgetDb.h"

#include "frame/Db.h"

#include <QUuid>

using namespace Qt::StringLiterals;
using namespace quendra;

WidgetDb::WidgetDb(int rows)
{
    // A random connection name lets several instances live at once without sharing one connection.
    m_name = u"widgets_"_s + QUuid::createUuid().toString(QUuid::Id128);
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    m_db.setDatabaseName(u":memory:"_s);
    m_db.open();
    run(m_db, u"CREATE TABLE ITM (ID_ITM INTEGER PRIMARY KEY AUTOINCREMENT, NOM_ITM TEXT, "
              u"APL_ITM INTEGER, CDL_ITM TEXT, COD_EDM INTEGER)"_s);
    run(m_db, u"CREATE TABLE USR_BTR (ID_BTR INTEGER PRIMARY KEY AUTOINCREMENT, COD_USR INTEGER, "
              u"ACC_BTR TEXT, FCH_BTR DATE, HRA_BTR TEXT)"_s);
    for (int i = 1; i <= rows; ++i)
        run(m_db, u"INSERT INTO ITM (NOM_ITM, APL_ITM, CDL_ITM, COD_EDM) VALUES (?, ?, '', 7)"_s,
            {u"ITEM %1"_s.arg(i), i % 2});
}

WidgetDb::~WidgetDb()
{
    m_db.close();
    // Dropping this handle first lets removeDatabase run without a connection-still-in-use
    // warning.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

int WidgetDb::count(const QString &sql) const
{
    return scalar(m_db, sql).toInt();
}
