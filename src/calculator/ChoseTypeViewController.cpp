#include "calculator/ChoseTypeViewController.h"

#include "calculator/CalculatorStyle.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"

#include <algorithm>

namespace calculator {

namespace {

constexpr int kRowHeight = 36;
constexpr int kVisibleRows = 5;

}  // namespace

ChoseTypeViewController::ChoseTypeViewController(const QStringList& dataSource, int row, const QString& type)
    : m_dataSource(dataSource), m_row(row), m_type(type)
{
}

std::shared_ptr<ChoseTypeViewController> ChoseTypeViewController::initWithDataSource(const QStringList& dataSource,
                                                                                      int row, const QString& type)
{
    return std::make_shared<ChoseTypeViewController>(dataSource, row, type);
}

void ChoseTypeViewController::loadView()
{
    const QSize screen = platform::Application::screenSize();
    auto* root = new platform::View(QRectF(0, 0, screen.width(), screen.height()));

    m_bgView = new platform::View(QRectF(0, 0, screen.width(), screen.height()), root);
    m_bgView->setBackgroundColor(platform::rgb(0, 0, 0, 0.4));

    // The panel: title line, the wheel, then the two buttons side by side.
    const int panelWidth = screen.width() - 40;
    const int wheelHeight = kRowHeight * kVisibleRows;
    const int panelHeight = 44 + wheelHeight + 1 + 44;
    m_mainView = new platform::View(QRectF(20, 90, panelWidth, panelHeight), root);
    m_mainView->setBackgroundColor(Qt::white);

    m_titleLable = new platform::Label(QRectF(0, 0, panelWidth, 44), m_mainView);
    m_titleLable->setFontSize(16, true);
    m_titleLable->setTextAlignment(Qt::AlignCenter);
    auto* titleLine = new platform::View(QRectF(0, 43, panelWidth, 1), m_mainView);
    titleLine->setBackgroundColor(CalculatorStyle::separator());

    // The app's own wheel: the row in its centre band is the chosen one, whatever turned it.
    m_pickerView = new platform::PickerView(QRectF(0, 44, panelWidth, wheelHeight), m_mainView);
    m_pickerView->setSelectionBandColor(platform::rgb(242, 242, 242));
    m_pickerView->setDelegate(this);
    m_pickerView->setDataSource(this);
    // The layer's keys turn it (see initView), so it never needs the keyboard focus itself.
    m_pickerView->setFocusPolicy(Qt::NoFocus);

    auto* buttonLine = new platform::View(QRectF(0, 44 + wheelHeight, panelWidth, 1), m_mainView);
    buttonLine->setBackgroundColor(CalculatorStyle::separator());
    const int buttonTop = 44 + wheelHeight + 1;
    m_cancel = new platform::Button(QRectF(0, buttonTop, panelWidth / 2, 44), m_mainView);
    m_cancel->setTitle(QStringLiteral("取消"));
    m_cancel->setTitleColor(CalculatorStyle::gray());
    m_cancel->setFontSize(16);
    m_cancel->addTarget([this] { cancelAction(); });
    auto* middleLine = new platform::View(QRectF(panelWidth / 2, buttonTop, 1, 44), m_mainView);
    middleLine->setBackgroundColor(CalculatorStyle::separator());
    m_sure = new platform::Button(QRectF(panelWidth / 2 + 1, buttonTop, panelWidth - panelWidth / 2 - 1, 44),
                                  m_mainView);
    m_sure->setTitle(QStringLiteral("确定"));
    m_sure->setTitleColor(CalculatorStyle::red());
    m_sure->setFontSize(16, true);
    m_sure->addTarget([this] { sureAction(); });

    setView(root);
}

void ChoseTypeViewController::viewDidLoad()
{
    initView();
}

void ChoseTypeViewController::initView()
{
    m_mainView->setCornerRadius(4);
    selectRow(m_row);
    m_titleLable->setText(m_type);

    // The keys answer the pop-up as its buttons and the wheel do: Escape is "取消", Return
    // "确定", and the scrolling keys turn the wheel a row a press (a page is the rows it shows).
    std::weak_ptr<ChoseTypeViewController> weak = weakAs<ChoseTypeViewController>();
    platform::LayerKeys keys;
    keys.cancel = [weak] {
        if (auto self = weak.lock()) self->cancelAction();
    };
    keys.confirm = [weak] {
        if (auto self = weak.lock()) self->sureAction();
    };
    keys.move = [weak](platform::RowKey key) {
        if (auto self = weak.lock())
            self->selectRow(platform::rowAfter(key, self->selectedRow(), int(self->m_dataSource.size()), kVisibleRows));
    };
    platform::answerKeys(view(), std::move(keys));
}

int ChoseTypeViewController::numberOfRowsInComponent(platform::PickerView&, int)
{
    return int(m_dataSource.size());
}

QString ChoseTypeViewController::titleForRow(platform::PickerView&, int row, int)
{
    return m_dataSource.value(row);
}

QWidget* ChoseTypeViewController::viewForRow(platform::PickerView& picker, int row, int component,
                                             QWidget* reusingView)
{
    auto* label = qobject_cast<platform::Label*>(reusingView);
    if (!label) {
        label = new platform::Label();
        label->setAdjustsFontSizeToFitWidth(true);
        label->setTextAlignment(Qt::AlignCenter);
        label->setBackgroundColor(Qt::transparent);
        label->setFontSize(15, true);
    }
    label->setText(titleForRow(picker, row, component));
    return label;
}

qreal ChoseTypeViewController::rowHeightForComponent(platform::PickerView&, int)
{
    return kRowHeight;
}

int ChoseTypeViewController::selectedRow() const
{
    return m_pickerView ? m_pickerView->selectedRowInComponent(0) : -1;
}

void ChoseTypeViewController::selectRow(int row)
{
    if (m_pickerView) m_pickerView->selectRow(row, 0, false);
}

void ChoseTypeViewController::sureAction()
{
    // A wheel still settling after a drag or a fling stops on the row its band shows now: that is
    // the row the broker confirms.
    if (m_pickerView) m_pickerView->endTurning();
    const int row = selectedRow();
    if (auto delegate = m_delegate.lock(); delegate && row >= 0 && row < m_dataSource.size())
        delegate->requestWithNSString(m_dataSource.at(row), m_type);
    close();
}

void ChoseTypeViewController::cancelAction()
{
    close();
}

void ChoseTypeViewController::close()
{
    // The parent may hold the last reference; stay alive until this handler has returned.
    auto self = shared_from_this();
    platform::releaseLater(self);
    if (auto* v = viewIfLoaded())
        v->removeFromSuperview();
    removeFromParentViewController();
}

}  // namespace calculator
