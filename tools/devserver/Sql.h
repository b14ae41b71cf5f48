#pragma once

#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace devserver {

using SqlValue = std::variant<std::nullptr_t, long long, double, std::string>;
using SqlRow = std::vector<SqlValue>;

long long sqlInt(const SqlValue& v);
double sqlDouble(const SqlValue& v);
std::string sqlText(const SqlValue& v);
bool sqlIsNull(const SqlValue& v);

// A thin wrapper over one SQLite connection; every statement takes its values as bound
// parameters. Not thread-safe: the owner serialises access.
class Sql {
public:
    explicit Sql(const std::string& path);   // throws std::runtime_error
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    void exec(const std::string& script);
    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params = {});
    SqlValue scalar(const std::string& sql, const std::vector<SqlValue>& params = {});
    long long lastInsertId() const;
    int changes() const;

private:
    sqlite3* db_ = nullptr;
};

} // namespace devserver
