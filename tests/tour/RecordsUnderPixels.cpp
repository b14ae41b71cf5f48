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
    out.atTop = table.contentOffset().y() <= table.minimumContentOffset().y();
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

QString placeMoved(const QString& what, const RecordsUnderPixels& before, const RecordsUnderPixels& now)
{
    if (before.ids.size() != now.ids.size())
        return QStringLiteral("%1: the list was %2 px tall, now %3 px")
            .arg(what)
            .arg(before.ids.size() * kPixelStep)
            .arg(now.ids.size() * kPixelStep);
    const auto name = [](const QString& id) { return id.isEmpty() ? QStringLiteral("no record") : QStringLiteral("record %1").arg(id); };
    const bool sameRecords = before.listed == now.listed;
    // Every pixel under a record still listed shows that record (with the same records listed,
    // every pixel shows what it showed).
    int first = -1, differ = 0;
    for (size_t i = 0; i < before.ids.size(); ++i) {
        const QString& id = before.ids[i];
        const bool kept = sameRecords || (!id.isEmpty() && now.listed.contains(id));
        if (!kept || now.ids[i] == id) continue;
        ++differ;
        if (first < 0) first = int(i);
    }
    if (first < 0) return {};
    if (!sameRecords) {
        // The records' order, leaving aside those taken off or added: at the top the list stays at
        // its top (rows added above push the rest down); at its new end its last rows lie at the
        // end (the rows above them lower).
        std::vector<QString> expected, got;
        for (const QString& id : before.ids)
            if (id.isEmpty() || now.listed.contains(id)) expected.push_back(id);
        for (const QString& id : now.ids)
            if (id.isEmpty() || before.listed.contains(id)) got.push_back(id);
        const size_t n = std::min(expected.size(), got.size());
        const auto aligned = [&](bool fromEnd) {
            for (size_t k = 0; k < n; ++k)
                if (expected[fromEnd ? expected.size() - n + k : k] != got[fromEnd ? got.size() - n + k : k]) return false;
            return true;
        };
        if (before.atTop && now.atTop && aligned(false)) return {};
        if (now.atEnd && aligned(true)) return {};
    }
    return QStringLiteral("%1: at y=%2 of the list lay %3 before, %4 now (%5 of %6 pixel rows show another record%7)")
        .arg(what)
        .arg(first * kPixelStep)
        .arg(name(before.ids[size_t(first)]), name(now.ids[size_t(first)]))
        .arg(differ)
        .arg(before.ids.size())
        .arg(sameRecords ? QString() : QStringLiteral(", the records listed changed"));
}

}  // namespace tourcheck
