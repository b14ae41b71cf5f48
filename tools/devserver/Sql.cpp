/*
 * Runs SQL on one SQLite connection and carries values in and out as SqlValue variants. query
 * prepares a statement, binds the parameters, steps through the result and copies each row out, so
 * nothing returned depends on the statement; scalar builds on it. exec runs whole scripts without
 * parameters. SQLite failures in opening, preparing or stepping surface as std::runtime_error, and
 * the free functions convert a value leniently instead of failing.
 */
#include "devserver/Sql.h"

#include <sqlite3.h>

#include <charconv>
#include <stdexcept>

namespace devserver {

// A double is cut toward zero, so 2.9 gives 2. Text is read up to the first character that does
// not fit: "42abc" gives 42, while "abc", an overflowing number or null gives 0.
long long sqlInt(const SqlValue& v)
{
    if (auto p = std::get_if<long long>(&v))
        return *p;
    if (auto p = std::get_if<double>(&v))
        return static_cast<long long>(*p);
    if (auto p = std::get_if<std::string>(&v)) {
        long long out = 0;
        std::from_chars(p->data(), p->data() + p->size(), out);
        return out;
    }
    return 0;
}

double sqlDouble(const SqlValue& v)
{
    if (auto p = std::get_if<double>(&v))
        return *p;
    if (auto p = std::get_if<long long>(&v))
        return static_cast<double>(*p);
    if (auto p = std::get_if<std::string>(&v)) {
        double out = 0;
        std::from_chars(p->data(), p->data() + p->size(), out);
        return out;
    }
    return 0;
}

std::string sqlText(const SqlValue& v)
{
    if (auto p = std::get_if<std::string>(&v))
        return *p;
    if (auto p = std::get_if<long long>(&v))
        return std::to_string(*p);
    if (auto p = std::get_if<double>(&v)) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, *p);
        return std::string(buf, r.ptr);
    }
    return {};
}

// Needed to tell null from a real 0 or empty text, which the converters above return alike.
bool sqlIsNull(const SqlValue& v) { return std::holds_alternative<std::nullptr_t>(v); }

Sql::Sql(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message must be copied
        // before the close, and the close must happen here because the destructor does not run
        // after a throwing constructor.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open database: " + msg);
    }
    sqlite3_busy_timeout(db_, 2000);
    // SQLite keeps this setting per connection, so it has to be made at each open.
    exec("PRAGMA foreign_keys = ON;");
}

Sql::~Sql() { sqlite3_close(db_); }

void Sql::exec(const std::string& script)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("sql: " + msg);
    }
}

std::vector<SqlRow> Sql::query(const std::string& sql, const std::vector<SqlValue>& params)
{
    sqlite3_stmt* st = nullptr;
    // Only the first statement in the text is compiled; scripts of several go through exec.
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sql: ") + sqlite3_errmsg(db_));
    // Finalizes the statement on every way out, including the throws below; one left open would
    // keep sqlite3_close from closing the connection.
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } fin{st};
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] fills the first placeholder. A
        // placeholder without a value stays NULL.
        const int idx = static_cast<int>(i) + 1;
        const SqlValue& v = params[i];
        if (auto p = std::get_if<long long>(&v))
            sqlite3_bind_int64(st, idx, *p);
        else if (auto p = std::get_if<double>(&v))
            sqlite3_bind_double(st, idx, *p);
        else if (auto p = std::get_if<std::string>(&v))
            sqlite3_bind_text(st, idx, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, idx);
    }
    std::vector<SqlRow> rows;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw std::runtime_error(std::string("sql: ") + sqlite3_errmsg(db_));
        SqlRow row;
        const int n = sqlite3_column_count(st);
        row.reserve(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row.emplace_back(static_cast<long long>(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: row.emplace_back(nullptr); break;
            default: {
                // The text is fetched before its byte count because fetching may convert the
                // value. The explicit length keeps embedded zero bytes, and blobs take this branch
                // too.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row.emplace_back(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, c))));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

SqlValue Sql::scalar(const std::string& sql, const std::vector<SqlValue>& params)
{
    auto rows = query(sql, params);
    // No row and a first column holding NULL both come back as null.
    if (rows.empty() || rows.front().empty())
        return nullptr;
    return rows.front().front();
}

// This and changes read the connection's latest state, so call them before another statement
// alters it.
long long Sql::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Sql::changes() const { return sqlite3_changes(db_); }

} // namespace devserver
