#pragma once

#include "platform/lists/RefreshView.h"

namespace platform {

// Load-more below a list: pulling up past the end and letting go asks once for more.
class RefreshFooter : public RefreshView {
    Q_OBJECT
public:
    static RefreshFooter* add(ScrollView* scrollView, std::function<void()> action);
    static RefreshFooter* of(const ScrollView* scrollView);

private:
    explicit RefreshFooter(ScrollView* scrollView);
};

}  // namespace platform
