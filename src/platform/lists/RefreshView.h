#pragma once

#include "platform/lists/ScrollView.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QTimer;

namespace platform {

class Label;
class ScrollView;

// The shared part of the pull-to-refresh header and the load-more footer: a strip beyond one end
// of a scroll view with a status text, an arrow that turns when a pull has gone far enough and a
// spinner while refreshing. A pull that is let go past the strip starts one refresh: the action
// runs once and the strip stays in view until endRefreshing(). A wheel turn pulls the header as a
// drag does (see ScrollView); the footer needs no pull from the wheel or the keys: a step that
// arrives at the end asks once, and again only after the content left the end or a new turn
// began.
class RefreshView : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing };
    ~RefreshView() override;

    void setPullToRefreshText(const QString& text);
    void setReleaseToRefreshText(const QString& text);
    void setRefreshingText(const QString& text);
    QString pullToRefreshText() const { return m_pullText; }
    QString releaseToRefreshText() const { return m_releaseText; }
    QString refreshingText() const { return m_refreshingText; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // Shows the strip and runs the action (also when the user did not pull).
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return m_state == State::Refreshing; }
    State state() const { return m_state; }
    QString statusText() const;
    ScrollView* scrollView() const { return m_scrollView; }

    static constexpr int kHeight = 64;

protected:
    RefreshView(ScrollView* scrollView, bool atTop);
    // How far the content is pulled past this end (0 when not).
    qreal pulledDistance() const;
    virtual void refreshingEnded() {}
    void setState(State state);
    void reposition();
    // While set, the strip shows the text, draws no arrow and a pull starts nothing (a list that
    // has no more to load).
    void setExhausted(bool exhausted, const QString& text);
    bool isExhausted() const { return m_exhausted; }
    void paintEvent(QPaintEvent* event) override;
    Label* m_statusLabel = nullptr;
    Label* m_dateLabel = nullptr;

private:
    void onScroll();
    void onEndDragging();
    void onStep(QPointF delta);
    bool atEnd() const;

    QPointer<ScrollView> m_scrollView;
    bool m_atTop;
    State m_state = State::Idle;
    QString m_pullText;
    QString m_releaseText;
    QString m_refreshingText;
    QString m_exhaustedText;
    bool m_exhausted = false;
    // The footer may ask on a step's arrival at the end (once per arrival).
    bool m_stepArmed = true;
    std::function<void()> m_action;
    QTimer* m_spin = nullptr;
    int m_spinStep = 0;
};

}  // namespace platform
