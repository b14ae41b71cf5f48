#include "RecordsUnderPixels.h"

#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/ViewController.h"
#include "ui/PagedListBinder.h"

namespace tourcheck {

namespace {
constexpr int kPixelStep = 1;
}  // namespace

RecordsUnderPixels recordsUnderPixels(platform::TableView& table, const ui::PagedListBinderBase& list)
{
    RecordsUnderPixels out;
    const int x = table.width() / 2;
    for (int y = 0; y < table.height(); y += kPixelStep) {
        // What a finger put there would touch: the topmost widget, up to the row it belongs to.
        QWidget* w = table.childAt(x, y);
        while (w && w != &table && !dynamic_cast<platform::TableViewCell*>(w)) w = w->parentWidget();
        QString id;
        if (auto* cell = dynamic_cast<platform::TableViewCell*>(w))
            if (const auto path = table.indexPathForCell(cell)) id = list.recordIdAt(*path);
        out.ids.push_back(id);
    }
    for (int s = 0; s < table.numberOfSections(); ++s)
        for (int r = 0; r < table.numberOfRowsInSection(s); ++r) out.listed << list.recordIdAt({s, r});
    out.atEnd = table.contentOffset().y() >= table.maximumContentOffset().y() - 1;
    return out;
}

std::vector<std::pair<platform::TableView*, const ui::PagedListBinderBase*>> pagedListsOf(platform::ViewController& screen)
{
    std::vector<std::pair<platform::TableView*, const ui::PagedListBinderBase*>> out;
    QWidget* root = screen.viewIfLoaded();
    if (!root) return out;
    for (auto* table : root->findChildren<platform::TableView*>())
        if (table->isVisibleTo(root))
            if (auto* paged = dynamic_cast<const ui::PagedListBinderBase*>(table->dataSource()))
                out.emplace_back(table, paged);
    return out;
}

QString placeMoved(const QString& what, const RecordsUnderPixels& before, const RecordsUnderPixels& now,
                   const std::optional<QStringList>& mayLeave)
{
    if (before.ids.size() != now.ids.size())
        return QStringLiteral("%1: the list was %2 px tall, now %3 px")
            .arg(what)
            .arg(before.ids.size() * kPixelStep)
            .arg(now.ids.size() * kPixelStep);
    if (mayLeave) {
        // Records the act added push as many off the end of the pages loaded (the next page
        // brings them).
        qsizetype added = 0;
        for (const QString& id : now.listed) added += !id.isEmpty() && !before.listed.contains(id);
        QStringList left;
        for (qsizetype i = 0; i < before.listed.size(); ++i) {
            const QString& id = before.listed[i];
            if (id.isEmpty() || now.listed.contains(id) || mayLeave->contains(id)) continue;
            if (i >= before.listed.size() - added) continue;
            left << id;
        }
        if (!left.isEmpty())
            return QStringLiteral("%1: %2 records listed before, %3 now; gone: %4")
                .arg(what)
                .arg(before.listed.size())
                .arg(now.listed.size())
                .arg(left.mid(0, 5).join(QStringLiteral(", ")) + (left.size() > 5 ? QStringLiteral("…") : QString()));
    }
    // The records as they lie down the list, leaving aside the pixels of a record taken off the
    // list (the rows after it close up over it) and of one added (it pushes the rows after it down).
    std::vector<QString> expected, got;
    std::vector<int> gotAt;
    for (const QString& id : before.ids)
        if (id.isEmpty() || now.listed.contains(id)) expected.push_back(id);
    for (size_t i = 0; i < now.ids.size(); ++i)
        if (now.ids[i].isEmpty() || before.listed.contains(now.ids[i])) {
            got.push_back(now.ids[i]);
            gotAt.push_back(int(i));
        }
    const size_t n = std::min(expected.size(), got.size());
    const auto firstDifference = [&](bool fromEnd) {
        for (size_t k = 0; k < n; ++k) {
            const size_t e = fromEnd ? expected.size() - n + k : k;
            const size_t g = fromEnd ? got.size() - n + k : k;
            if (expected[e] != got[g]) return int(k);
        }
        return -1;
    };
    const int first = firstDifference(false);
    if (first < 0) return {};
    // A list that got shorter than where it stood stops at its new end: its last rows lie at the
    // end, the rows above them lower.
    if (now.atEnd && before.listed != now.listed && firstDifference(true) < 0) return {};
    int differ = 0;
    for (size_t k = 0; k < n; ++k) differ += expected[k] != got[k];
    const auto name = [](const QString& id) { return id.isEmpty() ? QStringLiteral("no record") : QStringLiteral("record %1").arg(id); };
    return QStringLiteral("%1: at y=%2 of the list lay %3 before, %4 now (%5 of %6 pixel rows show another record%7)")
        .arg(what)
        .arg(gotAt[size_t(first)] * kPixelStep)
        .arg(name(expected[size_t(first)]), name(got[size_t(first)]))
        .arg(differ)
        .arg(before.ids.size())
        .arg(before.listed == now.listed ? QString() : QStringLiteral(", records taken off or added left aside"));
}

}  // namespace tourcheck
