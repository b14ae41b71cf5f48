#pragma once

#include "platform/lists/ScrollView.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QStringList>
#include <vector>

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace ui {

// A full-screen black viewer over the app window: a building's pictures side by side in a paged
// strip, opened at one of them, with a counter "n/total" that follows the page shown. A tap
// anywhere, Escape, Alt+Left or the mouse's back button closes it.
class ImageDetailView : public platform::View, private platform::ScrollViewDelegate {
    Q_OBJECT
public:
    // Server picture paths; an index outside the list opens at the nearest picture.
    ImageDetailView(const QRectF& frame, const QStringList& imageArray, int cur, QWidget* parent = nullptr);
    ~ImageDetailView() override;

    // Removes the viewer from the window and releases it.
    void tapClick();

    // The address a path loads from: the app's one picture address (the image host and exactly one
    // "/" before a server path; a full http or https address as it is), then its "_medium" variant.
    static QString imageUrlForPath(const QString& path);

    int index() const { return m_index; }
    QStringList imageArray() const { return m_imageArray; }
    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::Label* label() const { return m_label; }
    const std::vector<QPointer<platform::ImageView>>& imageViews() const { return m_imageViews; }

private:
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView& scrollView) override;
    // The counter from the page the strip rests on.
    void followPage();
    void showCounter();

    QStringList m_imageArray;
    int m_index = 0;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::Label> m_label;
    std::vector<QPointer<platform::ImageView>> m_imageViews;
    qreal m_begain = 0;
};

}  // namespace ui
