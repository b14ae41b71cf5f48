#pragma once

#include "platform/views/View.h"

#include <QPointer>
#include <memory>

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace ui {

// Told when the network-error placeholder's reload button is tapped.
class wifiBtnDelegate {
public:
    virtual ~wifiBtnDelegate() = default;
    virtual void wifiBtnDelegateResult() {}
};

// The network-error placeholder: the image "wifi", "网络异常，请检查网络" and a "重新加载" button
// whose tap asks the delegate (the screen that shows it) to load again.
class wifiView : public platform::View {
    Q_OBJECT
public:
    explicit wifiView(const QRectF& frame, QWidget* parent = nullptr);

    // Not owned: the screen that owns the view is its delegate.
    void setDelegate(std::weak_ptr<wifiBtnDelegate> delegate) { m_delegate = std::move(delegate); }
    void setDelegate(wifiBtnDelegate* delegate) { m_raw = delegate; }
    // The reload button's action.
    void btn();

    platform::ImageView* imageView() const { return m_image; }
    platform::Label* messageLabel() const { return m_label; }
    platform::Button* reloadButton() const { return m_button; }

private:
    std::weak_ptr<wifiBtnDelegate> m_delegate;
    wifiBtnDelegate* m_raw = nullptr;
    QPointer<platform::ImageView> m_image;
    QPointer<platform::Label> m_label;
    QPointer<platform::Button> m_button;
};

}  // namespace ui
