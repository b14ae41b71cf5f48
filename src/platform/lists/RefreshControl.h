#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

class ScrollView;

// The phone's own refresh control: added to a list with addSubview, it shows a spinner above the
// rows. Pulling the list down far enough starts refreshing and sends value-changed once;
// beginRefreshing() from code shows it without sending anything.
class RefreshControl : public QWidget {
    Q_OBJECT
public:
    explicit RefreshControl(QWidget* parent = nullptr);
    explicit RefreshControl(const QRectF& frame, QWidget* parent = nullptr);

    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return m_refreshing; }
    void setTintColor(const QColor& c) { m_tint = c; update(); }
    // Value-changed targets.
    void addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }

    static constexpr qreal kTriggerDistance = 80;
    static constexpr qreal kHeight = 60;

signals:
    void valueChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void attach();
    void onScroll();
    void showStrip(bool on);
    QPointer<ScrollView> m_scrollView;
    bool m_refreshing = false;
    bool m_insetAdded = false;
    bool m_armed = true;
    QColor m_tint = QColor(120, 120, 120);
    std::vector<std::function<void()>> m_targets;
};

}  // namespace platform
