#pragma once
// Tables as text: tab-separated rows under a header of column names. Export renders a loaded table
// through its schema; import builds a table file's bytes from such text with the same layout.
#include "tables/RecordTable.h"

#include <string>
#include <string_view>
#include <vector>

// Header row and one row per record, cells separated by tabs; tab, newline and backslash inside a
// cell are written as \t, \n and \\.
std::string ExportTableText(const CRecordTable& table);

// Builds records from text: the first non-comment line names the columns (any subset of the
// layout's, in any order), every further line is one record; empty lines and lines beginning
// with "#" are skipped. Columns not named stay zero. False with err saying the line and column
// for an unknown column, a short or long row, or a cell that does not fit its field.
bool ImportTableText(const TableLayout& layout, std::string_view text, std::vector<uint8_t>& out, std::string& err);

std::string EscapeCell(std::string_view cell);
std::string UnescapeCell(std::string_view cell);
