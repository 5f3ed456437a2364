#pragma once

#include "TableDef.h"

namespace quendra::schema {

// Every table of the shared database at the current schema version, by family.
std::vector<TableDef> userTables();
std::vector<TableDef> catalogTables();
std::vector<TableDef> invoiceTables();
std::vector<TableDef> fiscalTables();
std::vector<TableDef> shiftTables();
std::vector<TableDef> customerTables();
std::vector<TableDef> auditTables();
std::vector<TableDef> systemTables();

const std::vector<TableDef> &sharedTables();
const TableDef *findTable(const char *name);

// The workstation's own shift state, kept in its local SQLite file.
TableDef localShiftTable();

} // namespace quendra::schema
