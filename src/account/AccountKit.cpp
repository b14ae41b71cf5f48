#include "account/AccountKit.h"

#include "account/AccountTexts.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/Image.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QPainter>
#include <QPainterPath>

namespace account {

using support::ValidateHelper;
using support::Values;

QJsonValue answerValue(const api::Answer& answer, const QString& key)
{
    if (!answer) return QJsonValue(QJsonValue::Undefined);
    return answer->value(key);
}

qint64 answerInt(const api::Answer& answer, const QString& key)
{
    return Values::intValue(answerValue(answer, key));
}

bool answerBool(const api::Answer& answer, const QString& key)
{
    return Values::boolValue(answerValue(answer, key));
}

QString answerMessage(const api::Answer& answer)
{
    return ValidateHelper::judgeisNSStringNull(answerValue(answer, QStringLiteral("message")), 1);
}

bool answerAccepted(const api::Answer& answer)
{
    return answerInt(answer, QStringLiteral("result")) == 1 && answerInt(answer, QStringLiteral("errcode")) == 0;
}

QString storedText(const QString& key)
{
    const QJsonValue v = ValidateHelper::readUserDefaultObjectValueForKey(key);
    return v.isString() ? v.toString() : QString();
}

void storeText(const QString& key, const QString& value)
{
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(value), key);
}

void storeSessionFrom(const api::Answer& answer)
{
    const QJsonValue v = answerValue(answer, QStringLiteral("usercod"));
    if (v.isUndefined()) return;
    // The cookie is text; a number is kept as its digits, null as the empty text.
    storeText(QStringLiteral("usercod"), v.isString() ? v.toString() : ValidateHelper::judgeisNSStringNull(v, 1));
}

void showTip(const QString& message)
{
    platform::AlertView::create(texts::kTip, message, nullptr, texts::kOk)->show();
}

void showNetworkError()
{
    showTip(texts::kNetworkError);
}

std::shared_ptr<platform::BarButtonItem> backItem(std::function<void()> action)
{
    auto* button = new platform::Button(QRectF(0, 0, 20, 30));
    const QImage image = platform::Image::named(QStringLiteral("back_n.png"));
    if (image.isNull()) {
        button->setFrame(0, 0, 44, 30);
        button->setTitle(QStringLiteral("返回"));
        button->setTitleColor(Qt::black);
        button->setFontSize(15);
    } else {
        button->setImage(image);
        button->setImage(image, platform::Button::Highlighted);
    }
    button->addTarget(std::move(action));
    return std::make_shared<platform::BarButtonItem>(button);
}

std::shared_ptr<platform::BarButtonItem> textItem(const QString& text, const QColor& color,
                                                  std::function<void()> action)
{
    auto* button = new platform::Button(QRectF(0, 0, 60, 30));
    button->setTitle(text);
    button->setTitleColor(color);
    button->setFontSize(15);
    button->addTarget(std::move(action));
    return std::make_shared<platform::BarButtonItem>(button);
}

QString apiHostPage(const QString& path)
{
    QString host = platform::Config::current().apiHost();
    while (host.endsWith('/')) host.chop(1);
    return host + path;
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr qreal kSideInset = 15;
}

Row::Row(const QString& title, qreal height, QWidget* parent) : platform::Button(parent)
{
    resize(parent ? parent->width() : platform::Application::screenWidth(), int(height));
    m_title = new platform::Label(this);
    m_title->setText(title);
    m_title->setFontSize(15);
    m_title->setTextColor(platform::rgb(50, 50, 50));
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutContents();
}

platform::Label* Row::detailLabel()
{
    if (!m_detail) {
        m_detail = new platform::Label(this);
        m_detail->setFontSize(15);
        m_detail->setTextColor(Qt::gray);
        m_detail->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_detail->show();
        layoutContents();
    }
    return m_detail;
}

void Row::setIconNamed(const QString& name)
{
    m_icon = platform::Image::named(name, QSize(22, 22));
    layoutContents();
    update();
}

void Row::setDisclosure(bool on)
{
    m_disclosure = on;
    layoutContents();
    update();
}

void Row::resizeEvent(QResizeEvent* event)
{
    platform::Button::resizeEvent(event);
    layoutContents();
}

void Row::layoutContents()
{
    const int left = int(kSideInset + (m_icon.isNull() ? 0 : 30));
    const int right = m_disclosure ? 30 : int(kSideInset);
    m_title->setGeometry(left, 0, width() - left - right, height());
    if (m_detail) m_detail->setGeometry(width() / 2, 0, width() / 2 - right, height());
}

void Row::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), (isDown() && m_highlights) ? QColor(217, 217, 217) : QColor(Qt::white));
    p.setPen(QColor(224, 224, 224));
    p.drawLine(QPointF(kSideInset, height() - 0.5), QPointF(width(), height() - 0.5));
    if (!m_icon.isNull())
        p.drawImage(QRectF(kSideInset, (height() - 22) / 2.0, 22, 22), m_icon);
    if (m_disclosure) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(199, 199, 204), 2));
        const qreal x = width() - 20, y = height() / 2.0;
        QPainterPath path;
        path.moveTo(x - 4, y - 6);
        path.lineTo(x + 2, y);
        path.lineTo(x - 4, y + 6);
        p.drawPath(path);
    }
}

RowList::RowList(QWidget* parent) : platform::View(parent)
{
    setBackgroundColor(platform::rgb(240, 240, 240));
}

void RowList::addSection(qreal headerHeight)
{
    m_y += headerHeight;
}

Row* RowList::addRow(const QString& title, qreal height, std::function<void()> onTap)
{
    auto* row = new Row(title, height, this);
    row->setGeometry(0, int(m_y), width(), int(height));
    if (onTap) row->addTarget(std::move(onTap));
    row->show();
    m_y += height;
    m_rows.push_back(row);
    m_items.push_back(row);
    return row;
}

void RowList::addFooter(QWidget* view, qreal height)
{
    view->setParent(this);
    view->setGeometry(0, int(m_y), width(), int(height));
    view->show();
    m_y += height;
    m_items.push_back(view);
}

void RowList::clear()
{
    for (QWidget* w : m_items) delete w;
    m_items.clear();
    m_rows.clear();
    m_y = 0;
}

}  // namespace account
