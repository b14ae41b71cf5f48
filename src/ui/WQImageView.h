#pragma once

#include "platform/views/View.h"
#include "ui/UrlImageButton.h"

#include <QPointer>
#include <QString>

namespace ui {


// Told when a carousel page is tapped: the page's tag and title.
class UrLImageButtonDelegate {
public:
    virtual ~UrLImageButtonDelegate() = default;
    virtual void click(int tag, const QString& title) = 0;
};

// One carousel page: a screen-wide button whose image loads from the page's picture URL.
class WQImageView : public platform::View {
    Q_OBJECT
public:
    // The page index and page count are not used; the banner sets the tag.
    WQImageView(const QString& imageName, const QString& title, qreal x, qreal y, qreal height, int lpage,
                int lCountPage, QWidget* parent = nullptr);

    // Not owned: the banner that holds the page.
    void setUBdelegate(UrLImageButtonDelegate* delegate) { m_delegate = delegate; }
    UrLImageButtonDelegate* uBdelegate() const { return m_delegate; }
    QString tempTitleStr() const { return m_title; }
    UrlImageButton* imageButton() const { return m_button; }

    // The button's action: the tag and title to the delegate.
    void click();

private:
    QString m_title;
    UrLImageButtonDelegate* m_delegate = nullptr;
    QPointer<UrlImageButton> m_button;
};

}  // namespace ui
