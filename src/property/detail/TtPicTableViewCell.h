#pragma once

#include "platform/lists/ScrollView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "property/detail/CarouselPaging.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {
class Timer;
}  // namespace platform

namespace property {

// The first row of the building detail (200 points high): the building's photos in a paged strip
// that turns by itself every 5 seconds, back and forth, with a page indicator and the two counters
// (brokers at the left, intending clients at the right). A tap on a photo opens the full-screen
// viewer; by the keys, the page shown is the stop, Left and Right turn the strip and Return opens
// the picture shown. The timer belongs to the cell: one at a time, stopped while the broker drags and when
// the cell goes.
class TtPicTableViewCell : public platform::TableViewCell, public platform::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr double kInterval = 5.0;
    static constexpr qreal kHeight = 200;

    explicit TtPicTableViewCell(const QString& reuseIdentifier = QStringLiteral("TtPicTableViewCell"),
                                QWidget* parent = nullptr);
    ~TtPicTableViewCell() override;

    // The picture paths followed by two counters (intending clients, then brokers). A new list
    // replaces the pages, the page count and the timer of the one before.
    void initWithImageArray(const QJsonArray& array);

    // One timer step.
    void scrollViewAction();
    // A tap on picture i.
    void imageBtnAction(int index);

    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::Label* leftLab() const { return m_leftLab; }
    platform::Label* rightLab() const { return m_rightLab; }
    platform::PageControl* pageControl() const { return m_page; }
    QStringList imageArray() const { return m_imageArray; }
    const std::vector<QPointer<platform::ImageView>>& imageViews() const { return m_imageViews; }
    const std::vector<QPointer<platform::Button>>& imageButtons() const { return m_buttons; }
    const CarouselPaging& paging() const { return m_paging; }
    bool isTimerRunning() const;

    // The address a picture path loads from.
    static QString pictureUrl(const QString& path);

private:
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void startTimer();
    void stopTimer();
    void clearPages();
    void settled();
    // Only the page shown is a stop of the keys; the keys follow the strip as it turns.
    void keysToShownPage();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::Label> m_leftLab;
    QPointer<platform::Label> m_rightLab;
    QPointer<platform::PageControl> m_page;
    std::vector<QPointer<platform::ImageView>> m_imageViews;
    std::vector<QPointer<platform::Button>> m_buttons;
    QStringList m_imageArray;
    CarouselPaging m_paging;
    std::shared_ptr<platform::Timer> m_timer;
    qreal m_begin = 0;
    qreal m_dragEnd = 0;
    bool m_awaitingRest = false;
};

}  // namespace property
