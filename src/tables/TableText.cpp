/*
 * Converts tables to tab-separated text and back. Export asks the table for its column names and
 * for each record as a row of cells, and escapes the cells so that tabs and newlines inside them
 * cannot be taken for separators. Import splits the lines again, maps the header names to field
 * indexes and writes each cell into a zeroed record at the end of the output.
 */
#include "tables/TableText.h"

namespace {

// Empty cells are kept, so "a", tab, tab, "b" gives three cells and a trailing tab gives an empty
// last one. The views point into line and must not outlive its text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return cells;
}

}  // namespace

std::string EscapeCell(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (char c : cell) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

// Scans from left to right and takes an escape as a pair, so an escaped backslash followed by "t"
// becomes a backslash and a "t", not a tab. A backslash before another character, or at the very
// end, is kept as it stands.
std::string UnescapeCell(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            char n = cell[i + 1];
            if (n == 't' || n == 'n' || n == '\\') {
                out += n == 't' ? '\t' : n == 'n' ? '\n' : '\\';
                ++i;
                continue;
            }
        }
        out += cell[i];
    }
    return out;
}

std::string ExportTableText(const CRecordTable& table) {
    std::string text;
    auto append = [&](const TableRow& row) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) text += '\t';
            text += EscapeCell(row[i]);
        }
        text += '\n';
    };
    TableRow row;
    table.WriteColumnNames(row);
    append(row);
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        // The row still holds the header or the previous record.
        row.clear();
        table.WriteRecordRow(i, row);
        append(row);
    }
    return text;
}

// When this returns false, out may still hold the records finished before the bad line and the one
// being filled.
bool ImportTableText(const TableLayout& layout, std::string_view text, std::vector<uint8_t>& out, std::string& err) {
    out.clear();
    std::vector<int> columns;
    bool haveHeader = false;
    size_t lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Counted before comments and empty lines are skipped, so the number in a message matches
        // the line in a text editor.
        ++lineNo;
        // Accepts lines that end in "\r\n".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> cells = SplitTabs(line);
        std::string where = layout.fileName + " line " + std::to_string(lineNo);
        if (!haveHeader) {
            for (std::string_view name : cells) {
                int index = layout.FieldIndex(name);
                if (index < 0) {
                    err = where + ": unknown column \"" + std::string(name) + "\"";
                    return false;
                }
                columns.push_back(index);
            }
            haveHeader = true;
            continue;
        }
        if (cells.size() != columns.size()) {
            err = where + ": " + std::to_string(cells.size()) + " cells, header has " + std::to_string(columns.size());
            return false;
        }
        size_t base = out.size();
        // The new record starts as zeros, which is what unnamed columns and padding keep. Growing
        // the vector can move its bytes, so the loop below takes the address from out.data()
        // again.
        out.resize(base + layout.recordSize, 0);
        for (size_t c = 0; c < cells.size(); ++c) {
            const FieldDesc& field = layout.fields[size_t(columns[c])];
            // Texts are unescaped before the width check, so an escaped tab counts as one byte of
            // the field, not two.
            std::string cell = field.type == FieldType::Text ? UnescapeCell(cells[c]) : std::string(cells[c]);
            if (!WriteFieldFromCell(out.data() + base, field, cell)) {
                err = where + ": column \"" + field.name + "\" cannot hold \"" + std::string(cells[c]) + "\"";
                return false;
            }
        }
    }
    if (!haveHeader) {
        err = layout.fileName + ": no header line";
        return false;
    }
    return true;
}
