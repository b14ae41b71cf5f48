#pragma once

#include "platform/lists/TableView.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QStringList>
#include <memory>

namespace clients {

// Told which row of the status filter the broker tapped (0 "全部" ... 7 "取消").
class actionSheetDelegate {
public:
    virtual ~actionSheetDelegate() = default;
    virtual void clickWithIndex(int index) = 0;
};

// The status filter pop-up: a dimmed layer over the whole window with a table of the eight
// filter rows under the header "已推荐客户". Only a row tap closes it ("取消" is an ordinary row),
// or Escape, which is "取消"; a touch on the dimmed backdrop does nothing. A new pop-up is made
// for every opening.
class actionSheetView : public platform::View,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate {
    Q_OBJECT
public:
    // Builds the pop-up with the frame and slides its table in.
    explicit actionSheetView(const QRectF& frame, QWidget* parent = nullptr);
    ~actionSheetView() override;

    // Held weakly: a screen that goes first is simply not told.
    void setAction(std::weak_ptr<actionSheetDelegate> action) { m_action = std::move(action); }

    // Makes a pop-up over the app's window, for the delegate.
    static actionSheetView* showOverWindow(std::weak_ptr<actionSheetDelegate> action);

    platform::TableView* table() const { return m_table; }
    QStringList captions() const { return m_captions; }
    // The table's place while shown and while hidden below the screen.
    QRectF shownTableFrame() const;
    QRectF hiddenTableFrame() const;

    // Table
    int numberOfRowsInSection(platform::TableView&, int) override { return int(m_captions.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 44; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 54; }
    QWidget* viewForHeaderInSection(platform::TableView&, int) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The row's choice told, then the table slides out and the pop-up goes.
    void choose(int row);

    QPointer<platform::TableView> m_table;
    QStringList m_captions;
    std::weak_ptr<actionSheetDelegate> m_action;
    bool m_closing = false;
};

}  // namespace clients
