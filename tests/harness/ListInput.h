#pragma once

// A paged list driven as a person drives it: with the wheel and the keys only.

#include "devserver/DevServer.h"

#include <QString>
#include <optional>
#include <string>

namespace ui {
class PagedListBinderBase;
}

namespace qorvtest {

// A paged list on screen, as checkPagingByInput drives it.
struct PagedListScreen {
    ui::PagedListBinderBase* list = nullptr;
    devserver::DevServer* server = nullptr;
    // The list's request path on the server.
    std::string path;
    // A fault that fails a next page but leaves the list within reach (no placeholder laid over
    // it); none where every failure covers the list.
    std::optional<devserver::Fault> failedPage;
    QString noMoreText = QStringLiteral("没有更多数据了");
};

// The list shows its page 1, and the server holds more than one page. By the wheel and the keys
// alone: the arrow keys move the list's current row; a next page that fails is asked for again
// at the next turn, and then comes; turning on to the end brings every further page until the
// footer says there is no more, after which neither a turn nor End asks anything; a turn that
// carries the list back up to its top stops there and keeps the pages, and a new turn pulling
// there loads page 1 again.
void checkPagingByInput(const PagedListScreen& screen);

// The "pageindex" of the last request of a path ("" when there was none).
std::string lastPageAsked(const devserver::DevServer& server, const std::string& path);

}  // namespace qorvtest
