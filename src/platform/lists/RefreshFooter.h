#pragma once

#include "platform/lists/RefreshView.h"

namespace platform {

// Load-more below a list: pulling up past the end and letting go asks once for more.
class RefreshFooter : public RefreshView {
    Q_OBJECT
public:
    static RefreshFooter* add(ScrollView* scrollView, std::function<void()> action);
    static RefreshFooter* of(const ScrollView* scrollView);

    // The list has loaded everything: the footer says so and a pull asks for nothing, until the
    // state is cleared (a refresh starts the list again).
    void setNoMoreData(bool noMoreData);
    bool hasNoMoreData() const { return isExhausted(); }
    void setNoMoreDataText(const QString& text);
    QString noMoreDataText() const { return m_noMoreText; }

private:
    explicit RefreshFooter(ScrollView* scrollView);
    QString m_noMoreText;
};

}  // namespace platform
