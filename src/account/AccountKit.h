#pragma once

#include "api/Answer.h"
#include "platform/BarButtonItem.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/View.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class ViewController;
}

// Small pieces the account screens share: answer readers, the session keys, the usual alerts and
// bar items, and a plain list of tappable rows in sections.
namespace account {

// ---- Answers ----
QJsonValue answerValue(const api::Answer& answer, const QString& key);
qint64 answerInt(const api::Answer& answer, const QString& key);
bool answerBool(const api::Answer& answer, const QString& key);
// The "message" as display text ("" when missing).
QString answerMessage(const api::Answer& answer);
// "result" is 1 and "errcode" is 0, each read as an integer.
bool answerAccepted(const api::Answer& answer);

// ---- Settings store ----
QString storedText(const QString& key);
void storeText(const QString& key, const QString& value);
// Stores the answer's top-level "usercod" when it carries one; otherwise the stored value stays.
void storeSessionFrom(const api::Answer& answer);

// ---- Alerts and marks ----
// "提示" with the message and "确定".
void showTip(const QString& message);
void showNetworkError();

// ---- Navigation-bar items ----
// The common back button: the image "back_n.png" (20 × 30), or a plain "返回" when the image is
// not packaged.
std::shared_ptr<platform::BarButtonItem> backItem(std::function<void()> action);
std::shared_ptr<platform::BarButtonItem> textItem(const QString& text, const QColor& color,
                                                  std::function<void()> action);

// The app's own web addresses on the API host.
QString apiHostPage(const QString& path);

// ---- Rows ----
// One row of a list: a button-like strip with a title at the left, an optional icon, an optional
// detail at the right and an optional disclosure mark. Controls may be added on it.
class Row : public platform::Button {
    Q_OBJECT
public:
    Row(const QString& title, qreal height, QWidget* parent = nullptr);
    platform::Label* titleLabel() const { return m_title; }
    platform::Label* detailLabel();
    void setIconNamed(const QString& name);
    void setDisclosure(bool on);
    void setHighlightsOnTap(bool on) { m_highlights = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContents();
    platform::Label* m_title = nullptr;
    QPointer<platform::Label> m_detail;
    QImage m_icon;
    bool m_disclosure = false;
    bool m_highlights = true;
};

// Sections of rows stacked from the top with their header gaps, on the grey grouped background.
class RowList : public platform::View {
    Q_OBJECT
public:
    explicit RowList(QWidget* parent = nullptr);
    void addSection(qreal headerHeight);
    Row* addRow(const QString& title, qreal height, std::function<void()> onTap = {});
    // A free-form view placed after the rows of the current section (a footer).
    void addFooter(QWidget* view, qreal height);
    void clear();
    // The bottom of the last row or footer.
    qreal contentHeight() const { return m_y; }
    const std::vector<Row*>& rows() const { return m_rows; }

private:
    qreal m_y = 0;
    std::vector<Row*> m_rows;
    std::vector<QWidget*> m_items;
};

}  // namespace account
