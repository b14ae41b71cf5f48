/*
 * Turns an answer that is about to leave the server into a deliberately odd one, in a way that can
 * be replayed. Both entry points draw a 64-bit number from the seed, the path and that path's
 * request count, and start a local generator with it. That generator first decides by the rate
 * whether to change anything, then picks the change and its details, and the result is logged. The
 * counts and the log are shared between threads under one mutex. Each random draw depends on the
 * ones before it, so adding, removing or reordering draws or list entries changes what an existing
 * seed produces.
 */
#include "devserver/Fuzz.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <functional>
#include <optional>
#include <random>

namespace devserver {
namespace {

using Rng = std::mt19937_64;

// Folds the bytes in one at a time, xor first and then multiply, with wrapping 64-bit arithmetic.
// std::hash may give other values in another standard library, which would break replaying a seed
// there.
std::uint64_t fnv1a(const std::string& s)
{
    std::uint64_t h = 1469598103934665603ull;
    // Read as unsigned: a plain char may be signed, and byte 0xe4 would then flip the upper bits
    // of h as well.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The splitmix64 step. It is one-to-one, so different inputs cannot give the same output, and
// neighbouring inputs such as 1 and 2 end up far apart. Without the addition, 0 would map to 0.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Uniform over 0 to n - 1, both included; n must be at least 1.
int pick(Rng& rng, int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); }

// Returns a reference into `items`, which must be non-empty and outlive the result; the callers
// here pass static lists.
template <class T>
const T& pickFrom(Rng& rng, const std::vector<T>& items)
{
    return items[static_cast<size_t>(pick(rng, static_cast<int>(items.size())))];
}

const std::string& longText()
{
    // 100,000 characters: Chinese and Latin words with spaces, so a label can break it.
    static const std::string text = [] {
        const QString unit = QStringLiteral("很长的文本 long text 0123456789 ");
        QString s;
        while (s.size() < 100000) s += unit;
        // The loop overshoots and the excess is cut: 3704 units of 27 characters make 100,008, of
        // which 8 go. In UTF-8 the text is longer than 100,000 bytes, as each Chinese character
        // takes three.
        return s.left(100000).toStdString();
    }();
    return text;
}

QJsonValue oddText(Rng& rng)
{
    // One time in four the long text, otherwise one of the short ones.
    if (pick(rng, 4) == 0) return QString::fromStdString(longText());
    return QString::fromStdString(pickFrom(rng, fuzz::oddTexts()));
}

QJsonValue oddNumber(Rng& rng)
{
    // Holds the first values outside the 32-bit signed range on either side. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so it is stored as 9007199254740992.
    static const std::vector<double> numbers = {-1, 0, 2147483648.0, -2147483649.0, 9007199254740993.0, 1e308,
                                                -1e308, 1e-300, 0.30000000000000004, -0.5, 99999999999.99};
    return pickFrom(rng, numbers);
}

// Any value of any kind, for a value whose kind is to change.
QJsonValue anyKind(Rng& rng)
{
    // Drawn without looking at the old value, so the new one can turn out to be of the same kind.
    switch (pick(rng, 12)) {
    case 0: return QString();
    case 1: return QStringLiteral("文本");
    case 2: return oddNumber(rng);
    case 3: return 1;
    case 4: return QJsonValue::Null;
    case 5: return true;
    case 6: return false;
    case 7: return QJsonArray();
    case 8: return QJsonArray{QStringLiteral("x"), QJsonValue::Null};
    case 9: return QJsonObject();
    case 10: return QJsonObject{{"data", QJsonValue::Null}, {"result", 1}};
    default: return QJsonArray{QJsonObject{{"id", QJsonValue::Null}}};
    }
}

QJsonValue oddResult(Rng& rng)
{
    // Near misses of a flag: numbers next to 1, the text "1", true and 1.5. The number 1 itself is
    // left out.
    static const std::vector<QJsonValue> values = {0, 2, -1, QStringLiteral("1"), QStringLiteral("0"), QJsonValue::Null,
                                                   true, QStringLiteral("abc"), 1.5, QJsonArray(), QJsonObject()};
    return pickFrom(rng, values);
}

QJsonValue oddErrcode(Rng& rng)
{
    // The number 0, which an answer carries when its action ran, appears only as the text "0".
    // 1e10 does not fit a 32-bit integer.
    static const std::vector<QJsonValue> values = {99999, -1, QStringLiteral("0"), QStringLiteral("1009"), QJsonValue::Null,
                                                   1e10, QString(), QJsonArray(), 1000, 1001, 1002, 1003, 1004,
                                                   1005, 1006, 1007, 1008, 1009, 1};
    return pickFrom(rng, values);
}

// Counts the values below the root (keys' values and list items), depth first.
int countValues(const QJsonValue& v)
{
    // {"data":{"list":[5,6]}} gives 4: "data" is number 0, "list" 1, the 5 is 2 and the 6 is 3.
    int n = 0;
    if (v.isObject())
        for (const auto& child : v.toObject()) n += 1 + countValues(child);
    else if (v.isArray())
        for (const auto& child : v.toArray()) n += 1 + countValues(child);
    return n;
}

// Rebuilds `v` with the value numbered `target` (in countValues' order) replaced by what `op`
// returns, or removed when it returns nothing.
struct Rewrite {
    int target;
    // Number of the next value to be visited. It must start at 0 and is shared by the whole
    // recursion, so a Rewrite serves for one pass.
    int index = 0;
    std::function<std::optional<QJsonValue>(const QJsonValue&)> op;
};

QJsonValue rewrite(const QJsonValue& v, Rewrite& w)
{
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject in = v.toObject();
        for (auto it = in.begin(); it != in.end(); ++it) {
            // The number is taken before descending, so a parent comes before its children, as in
            // countValues. A replaced value is not descended into; the index is past the target by
            // then, so nothing matches twice. With target 2 and an op that returns nothing,
            // {"data":{"list":[5,6]}} becomes {"data":{"list":[6]}}.
            if (w.index++ == w.target) {
                if (auto r = w.op(it.value())) out.insert(it.key(), *r);
            } else {
                out.insert(it.key(), rewrite(it.value(), w));
            }
        }
        return out;
    }
    if (v.isArray()) {
        QJsonArray out;
        for (const auto& child : v.toArray()) {
            if (w.index++ == w.target) {
                if (auto r = w.op(child)) out.append(*r);
            } else {
                out.append(rewrite(child, w));
            }
        }
        return out;
    }
    return v;
}

// One change inside a well-formed answer; returns its name.
std::string mutateValue(QJsonObject& root, Rng& rng)
{
    const int kind = pick(rng, 8);
    if (kind == 0) {
        root["result"] = oddResult(rng);
        return "result odd";
    }
    if (kind == 1) {
        root["errcode"] = oddErrcode(rng);
        // Half of these look like a proper refusal, with result 0; the other half keep the result
        // they had, which may contradict the errcode.
        if (pick(rng, 2) == 0) root["result"] = 0;
        return "errcode odd";
    }
    const int count = countValues(root);
    // An earlier change to the same answer may have removed the last key, and pick() needs at
    // least one value to choose from.
    if (count == 0) {
        root = QJsonObject();
        return "emptied";
    }
    Rewrite w{pick(rng, count), 0, {}};
    std::string name;
    switch (kind) {
    case 2:
        name = "kind changed";
        w.op = [&rng](const QJsonValue&) { return std::optional<QJsonValue>(anyKind(rng)); };
        break;
    case 3:
        name = "key missing";
        w.op = [](const QJsonValue&) { return std::optional<QJsonValue>(); };
        break;
    case 4:
        name = "list emptied";
        w.op = [](const QJsonValue& v) {
            return std::optional<QJsonValue>(v.isArray() || v.isObject() ? QJsonValue(QJsonArray()) : v);
        };
        // Aim at the first list when there is one, so this change is not mostly a no-op.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.value().isArray() || (it.value().isObject() && !it.value().toObject().isEmpty())) {
                w.op = [](const QJsonValue&) { return std::optional<QJsonValue>(QJsonArray()); };
                break;
            }
        break;
    case 5:
    case 6:
        name = "odd text";
        // Applied to whatever value was drawn, not only to texts: a number or a whole list can
        // become a text too. Two of the eight kinds lead here, so it comes up twice as often as an
        // odd number.
        w.op = [&rng](const QJsonValue&) { return std::optional<QJsonValue>(oddText(rng)); };
        break;
    default:
        name = "odd number";
        w.op = [&rng](const QJsonValue&) { return std::optional<QJsonValue>(oddNumber(rng)); };
        break;
    }
    // The root itself has no number, so it stays an object and toObject() loses nothing. The ops
    // hold `rng` by reference and run within this call.
    root = rewrite(root, w).toObject();
    return name;
}

// The CRC-32 that PNG chunks carry: reflected polynomial, all ones at the start and inverted at
// the end. For "IEND" it gives 0xae426082.
std::uint32_t crc32(const std::string& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// PNG stores its integers with the highest byte first: 40000 is 0x9c40 and is written as 00 00 9c
// 40.
void putBigEndian(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// A PNG whose header claims 40000 x 40000 pixels and whose data is empty: a decoder that
// trusts the header allocates gigabytes.
std::string hugePngHeader()
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr = "IHDR";
    putBigEndian(ihdr, 40000);
    putBigEndian(ihdr, 40000);
    // The explicit length keeps the zero bytes, at which a plain literal would end. They follow 8
    // bits per channel and colour type 6 (RGBA), so the claimed picture needs 40000 x 40000 x 4
    // bytes, 6.4 GB.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    auto chunk = [&png](const std::string& typeAndData) {
        // The length field leaves out the four type letters while the checksum covers them: IHDR
        // comes in as 17 bytes and is written with length 13.
        putBigEndian(png, static_cast<std::uint32_t>(typeAndData.size() - 4));
        png += typeAndData;
        putBigEndian(png, crc32(typeAndData));
    };
    chunk(ihdr);
    chunk(std::string("IDAT\x78\x9c\x03\x00\x00\x00\x00\x01", 12));   // an empty zlib stream
    chunk("IEND");
    return png;
}

std::string randomBytes(Rng& rng, size_t n)
{
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(pick(rng, 256));
    return out;
}

}  // namespace

namespace fuzz {

const std::vector<std::string>& oddTexts()
{
    // Static, so the references that pickFrom() hands out stay valid. The entries are UTF-8, which
    // QString::fromStdString expects.
    static const std::vector<std::string> texts = {
        "",
        " ",
        "\u3000\u00a0\t",
        "\u202e\u6587\u672c abc",                    // right-to-left override
        "e\u0301\u0301\u0301\u0301\u0301\u0301",     // stacked combining marks
        "\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1E8\U0001F1F3",
        "\u200b\u200b\u200b",
        "\ufffd\ufeff",
        "a\nb\nc\nd\ne\nf\ng\nh\ni\nj",
        "%@ %s %d %n",
        "<b>粗体</b><script>x()</script>",
        "null",
        "0",
        "-1",
        "1e400",
        "http://",
        "javascript:alert(1)",
        "\xe4\xb8\xad\xe6\x96\x87\xe3\x80\x82\xef\xbc\x8c",
    };
    return texts;
}

}  // namespace fuzz

Fuzzer::Fuzzer(FuzzOptions options) : m_options(options) {}

// Reading and raising the count under one lock gives simultaneous requests for a path different
// numbers. The count goes up for answers that end up unchanged too, and api() and web() share it.
std::uint64_t Fuzzer::draw(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    const std::uint64_t n = m_seen[path]++;
    return mix(mix(m_options.seed) ^ fnv1a(path) ^ mix(n + 1));
}

// Takes the mutex itself, so it must not be called with it held: std::mutex is not recursive.
void Fuzzer::note(const std::string& path, const std::string& change)
{
    std::lock_guard lock(m_mutex);
    m_changes.push_back(path + ": " + change);
}

// Returns a copy made under the lock, so the caller can read it while other threads add to the
// log.
std::vector<std::string> Fuzzer::changes() const
{
    std::lock_guard lock(m_mutex);
    return m_changes;
}

FuzzedAnswer Fuzzer::api(const std::string& path, const std::string& json)
{
    FuzzedAnswer out{200, json, "application/json; charset=utf-8", 0, false, {}};
    // Returns before draw(), so requests made while fuzzing is off do not count.
    if (!enabled()) return out;
    const std::uint64_t s = draw(path);
    Rng rng(s);
    // The number lies in [0, 1): a rate of 1 lets no answer out here, and 0.25 changes about one
    // in four.
    if (std::uniform_real_distribution<double>(0, 1)(rng) >= m_options.rate) return out;

    // The seven whole-answer faults have one chance in 20 each; the other 13 go to changes inside
    // the JSON.
    switch (pick(rng, 20)) {
    case 0:
        out.status = 500;
        out.body = "error";
        out.contentType = "text/plain; charset=utf-8";
        out.change = "status 500";
        break;
    case 1:
        out.body = "<html><body>Service Unavailable</body></html>";
        out.contentType = "text/html; charset=utf-8";
        out.change = "not JSON";
        break;
    case 2:
        out.body = pick(rng, 2) ? "[" + json + "]" : "[]";
        out.change = "JSON list";
        break;
    case 3:
        // Keeps 0 to size - 1 bytes, so at least the last one goes: "{}" becomes "{" or nothing.
        // The cut counts bytes and can split a UTF-8 character.
        out.body = json.substr(0, static_cast<size_t>(pick(rng, static_cast<int>(json.size()))));
        out.change = "cut body";
        break;
    case 4:
        out.delayMs = m_options.slowMs;
        out.change = "slow";
        break;
    case 5:
        out.drop = true;
        out.change = "dropped";
        break;
    case 6: {
        // A 2xx answer that is a bare scalar.
        static const std::vector<std::string> scalars = {"null", "1", "\"ok\"", "true", ""};
        out.body = pickFrom(rng, scalars);
        out.change = "scalar body";
        break;
    }
    default: {
        // Text that does not parse as an object gives an empty one, and the changes then start
        // from that.
        QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
        std::string names;
        const int changes = 1 + pick(rng, 3);
        // One to three changes, each working on the result of the one before, so a later one can
        // overwrite or remove an earlier one. The log joins their names, as in "errcode odd, odd
        // text".
        for (int i = 0; i < changes; ++i) names += (i ? ", " : "") + mutateValue(root, rng);
        out.body = QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
        out.change = names;
        break;
    }
    }
    note(path, out.change);
    return out;
}

FuzzedAnswer Fuzzer::web(const std::string& path, const std::string& body, const std::string& contentType)
{
    FuzzedAnswer out{200, body, contentType, 0, false, {}};
    if (!enabled()) return out;
    const std::uint64_t s = draw(path);
    Rng rng(s);
    if (std::uniform_real_distribution<double>(0, 1)(rng) >= m_options.rate) return out;
    const bool image = contentType.rfind("image/", 0) == 0;
    // Only pictures can draw the tenth case, the huge PNG header.
    switch (pick(rng, image ? 10 : 9)) {
    case 0:
        out.status = 500;
        out.body = "error";
        out.contentType = "text/plain; charset=utf-8";
        out.change = "status 500";
        break;
    case 1: out.drop = true; out.change = "dropped"; break;
    case 2: out.delayMs = m_options.slowMs; out.change = "slow"; break;
    case 3:
        // The + 1 keeps the range valid for an empty body; it also means the body can come out
        // whole.
        out.body = body.substr(0, static_cast<size_t>(pick(rng, static_cast<int>(body.size()) + 1)));
        out.change = "cut body";
        break;
    case 4: out.body.clear(); out.change = "empty body"; break;
    // 64 to 4159 bytes, sent under the original content type, so the receiver has to find out from
    // the bytes themselves.
    case 5: out.body = randomBytes(rng, 64 + static_cast<size_t>(pick(rng, 4096))); out.change = "random bytes"; break;
    case 6:
        out.body = R"({"result":0,"errcode":1,"message":null,"data":[]})";
        out.change = "JSON instead";
        break;
    case 7:
        out.body = "<html><body><p>" + longText() + "</p></body></html>";
        out.contentType = "text/html; charset=utf-8";
        out.change = "long page";
        break;
    case 8:
        out.body = "<html><body>" + pickFrom(rng, fuzz::oddTexts()) + "</body></html>";
        out.contentType = "text/html; charset=utf-8";
        out.change = "odd page";
        break;
    default:
        out.body = hugePngHeader();
        out.contentType = "image/png";
        out.change = "huge picture header";
        break;
    }
    note(path, out.change);
    return out;
}

}  // namespace devserver
