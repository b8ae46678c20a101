/*
 * Prepares one SQL text, takes its values through chained binds, then steps through rows whose
 * columns are read in place; a failed preparation leaves a null handle, which stepping reports as
 * an error.
 */
#pragma once
// One prepared SQLite statement of the demo world's store, finalized when it goes.
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace demo {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return m_stmt != nullptr; }
    // Parameters count from 1, columns from 0. An int32_t converts equally well to int64_t and
    // double, so callers cast it to avoid an ambiguous call.
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Statement& Bind(int i, double v) {
        sqlite3_bind_double(m_stmt, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may be a temporary.
        sqlite3_bind_text(m_stmt, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }
    // For statements that yield no rows: a returned row counts as false too.
    bool Run() { return Step() == SQLITE_DONE; }
    int64_t Int(int i) const { return sqlite3_column_int64(m_stmt, i); }
    double Real(int i) const { return sqlite3_column_double(m_stmt, i); }
    std::string Text(int i) const {
        const unsigned char* t = sqlite3_column_text(m_stmt, i);
        // A NULL column reads as an empty string.
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace demo
