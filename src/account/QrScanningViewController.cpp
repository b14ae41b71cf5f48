/*
 * Runs a camera scanner screen and, from its bottom bar, a second screen showing a QR code for the
 * user's own shop page. Camera frames go to m_preview, while decoded texts go to captureOutput,
 * which raises one alert at a time and offers to open a text only if isWebLink accepts it. A
 * repeating timer moves a line up and down the scan window; it starts whenever the screen appears
 * and stops when the user leaves by either button. loadView must have built the preview and bar
 * before viewDidLoad adds the overlay and starts the camera.
 */
#include "account/QrScanningViewController.h"
#include "ui/UiTexts.h"

#include "account/AccountKit.h"
#include "account/AccountTexts.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/kits/QrScanner.h"
#include "platform/views/View.h"
#include "ui/CustomBarButtonItem.h"
#include "support/QRCodeGenerator.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>

namespace account {

namespace {

// Darkens everything but the clear scan window.
class MaskView : public platform::View {
public:
    MaskView(const QRectF& frame, const QRectF& clear, QWidget* parent) : platform::View(frame, parent), m_clear(clear)
    {
        // Mouse events pass through the mask to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A painter path fills by the odd-even rule unless told otherwise. A point inside m_clear
        // lies within both rectangles and stays unpainted, while a point outside lies within one
        // and is darkened.
        QPainterPath path;
        path.addRect(rect());
        path.addRect(m_clear);
        p.fillPath(path, QColor(0, 0, 0, 150));
        // No brush is set, so the rectangle drawn next is only a red outline and the window stays
        // clear.
        p.setPen(QPen(QColor(233, 87, 87), 2));
        p.drawRect(m_clear);
    }

private:
    QRectF m_clear;
};

}  // namespace

QrScanningViewController::QrScanningViewController() = default;

QrScanningViewController::~QrScanningViewController()
{
    // Stops the repeating timer with the screen. Its callback holds only a weak pointer, so a late
    // tick would find nothing to call.
    if (m_timer) m_timer->invalidate();
}

bool QrScanningViewController::isWebLink(const QString& text)
{
    // Whole http or https addresses only, the scheme in any case, no white space anywhere.
    static const QRegularExpression pattern(QStringLiteral("\\Ahttps?://\\S+\\z"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!pattern.match(text).hasMatch()) return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

void QrScanningViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    // The navigation bar's height is taken off so that the bottom bar, placed at h - 60, ends at
    // the screen's lower edge.
    const int h = platform::Application::screenHeight() - platform::NavigationController::kTopHeight;
    auto* root = new platform::View(QRectF(0, 0, w, h));
    root->setBackgroundColor(Qt::gray);
    m_preview = new platform::ImageView(QRectF(0, 0, w, h), root);
    m_preview->setContentMode(platform::ImageView::ContentMode::AspectFill);

    m_menuView = new platform::View(QRectF(0, h - 60, w, 60), root);
    m_menuView->setObjectName(QStringLiteral("scanMenu"));
    m_menuView->setBackgroundColor(QColor(0, 0, 0, 160));
    m_lightOnButton = new platform::Button(QRectF(20, 8, 120, 44), m_menuView);
    m_lightOnButton->setTitle(QStringLiteral("开灯"));
    m_lightOnButton->setTitle(QStringLiteral("关灯"), platform::Button::Selected);
    m_lightOnButton->setTitleColor(Qt::white);
    m_myButton = new platform::Button(QRectF(w - 140, 8, 120, 44), m_menuView);
    m_myButton->setTitle(QStringLiteral("我的二维码"));
    m_myButton->setTitleColor(Qt::white);
    // Weak pointers keep the buttons, which the view owns, from holding the controller alive.
    std::weak_ptr<QrScanningViewController> weak = weakAs<QrScanningViewController>();
    m_lightOnButton->addTarget([weak] { if (auto s = weak.lock()) s->lightOnButtonAction(); });
    m_myButton->addTarget([weak] { if (auto s = weak.lock()) s->myButtonAction(); });
    setView(root);
}

void QrScanningViewController::viewDidLoad()
{
    setTitle(QStringLiteral("二维码扫描"));
    std::weak_ptr<QrScanningViewController> weak = weakAs<QrScanningViewController>();
    navigationItem().leftBarButtonItem = ui::CustomBarButtonItem::initBarButtonWithTarget(
        QString(), QStringLiteral("back_n.png"), QStringLiteral("back_n.png"), QSizeF(20, 30),
        [weak](platform::Button*) { if (auto s = weak.lock()) s->leftBarBtnAction(); });
    if (auto* b = std::static_pointer_cast<ui::CustomBarButtonItem>(navigationItem().leftBarButtonItem)->buttonView())
        b->setAccessibleName(ui::texts::backName());
    m_lightOnButton->setBackgroundImageNamed(QStringLiteral("light_p"), platform::Button::Selected);
    m_isLightOn = false;
    m_isAlertShow = false;
    m_menuView->raise();

    const int w = view()->width();
    const int h = view()->height();
    // The left edge always works out at 60: for a width of 320 it is 160 - 100, and the frame is
    // 200 wide.
    auto* frame = new platform::ImageView(QRectF(w / 2.0 - (w - 120) / 2.0, h / 2.0 - 100, w - 120, 200), view());
    frame->setObjectName(QStringLiteral("scanFrame"));
    frame->setImageNamed(QStringLiteral("pick_bg"));  // an outline: the picture shows through its centre
    m_upOrdown = false;
    m_num = 0;
    // The line starts at the top edge of the scan window, the position animation1 computes for
    // m_num 0.
    m_line = new platform::ImageView(QRectF(60, h / 2.0 - 100, w - 120, 2), view());
    m_line->setImageNamed(QStringLiteral("line.png"));
    m_line->setBackgroundColor(QColor(233, 87, 87));
    // The camera comes last because setupCamera stacks its mask beneath the frame and line created
    // above.
    setupCamera();
}

void QrScanningViewController::setupCamera()
{
    m_scanner = std::make_unique<platform::QrScanner>();
    std::weak_ptr<QrScanningViewController> weak = weakAs<QrScanningViewController>();
    m_scanner->onDetected = [weak](const QStringList& texts) { if (auto s = weak.lock()) s->captureOutput(texts); };
    // Passing this as context makes Qt drop the connection when the controller is destroyed, so
    // the plain capture is not used after that.
    connect(m_scanner.get(), &platform::QrScanner::frameChanged, this, [this] {
        if (m_preview) m_preview->setImage(m_scanner->lastFrame());
    });
    const QRectF bounds = view()->rect();
    // The window is 200 high and centred vertically. In a view 500 high the centre is 250, so it
    // runs from 150 to 350.
    m_scanMaskRect = QRectF(60, bounds.center().y() - 100, 200, 200);
    auto* mask = new MaskView(bounds, m_scanMaskRect, view());
    mask->setObjectName(QStringLiteral("scanMask"));
    // Over the camera picture and under everything else: the frame, the line and the bottom bar
    // with its torch and my-code buttons stay bright.
    mask->lower();
    // Lowered after the mask, so the picture ends up at the very bottom; in the reverse order it
    // would cover the mask.
    m_preview->lower();
    // Without a camera the screen stays usable; codes then come from images only.
    m_scanner->startRunning();
}

void QrScanningViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    // The hint is made on the first appearance only, as this method runs again after returning
    // from another screen. Qt does not display a child added to an already visible parent until
    // show is called.
    if (!m_hint) {
        const int w = view()->width();
        m_hint = new platform::Label(QRectF(10, view()->height() - 100, w - 20, 30), view());
        m_hint->setText(QStringLiteral("二维码置入框内，即可扫描"));
        m_hint->setTextAlignment(Qt::AlignCenter);
        m_hint->setTextColor(Qt::white);
        m_hint->setFontSize(14);
        m_hint->show();
    }
}

void QrScanningViewController::viewDidAppear(bool)
{
    // An earlier timer is stopped first; two running together would move the line at double speed.
    if (m_timer) m_timer->invalidate();
    std::weak_ptr<QrScanningViewController> weak = weakAs<QrScanningViewController>();
    m_timer = platform::Timer::scheduled(0.02, true, [weak](platform::Timer&) {
        if (auto s = weak.lock()) s->animation1();
    });
}

void QrScanningViewController::animation1()
{
    // m_num counts half the line's offset. With a window 200 high it climbs from 0 to 100, where 2
    // * 100 reaches the height and the direction turns, then falls back to 0 and turns again. Each
    // tick moves the line by 2, so one sweep takes 100 ticks.
    if (m_upOrdown) {
        --m_num;
        if (m_num <= 0) {
            m_num = 0;
            m_upOrdown = false;
        }
    } else {
        ++m_num;
        if (2 * m_num >= int(m_scanMaskRect.height())) m_upOrdown = true;
    }
    if (m_line)
        m_line->setFrame(m_scanMaskRect.x(), m_scanMaskRect.y() + 2 * m_num,
                         platform::Application::screenWidth() - 120, 2);
}

void QrScanningViewController::captureOutput(const QStringList& texts)
{
    // A read with nothing in it changes nothing.
    if (texts.isEmpty() || texts.first().isEmpty()) return;
    m_scanResult = texts.first();
    // The camera can report the same code frame after frame, so no further alert is raised until
    // the current one is answered.
    if (m_isAlertShow) return;
    std::shared_ptr<platform::AlertView> alert;
    if (isWebLink(m_scanResult)) {
        alert = platform::AlertView::create(QStringLiteral("打开链接"), m_scanResult, sharedAs<QrScanningViewController>(),
                                            texts::kCancel, {texts::kOk});
        alert->setTag(kLinkAlertTag);
    } else {
        alert = platform::AlertView::create(QStringLiteral("扫瞄结果"), m_scanResult, sharedAs<QrScanningViewController>(),
                                            QStringLiteral("知道了"));
        alert->setTag(kTextAlertTag);
    }
    alert->show();
    // Set for both kinds of alert and cleared in alertViewClickedButtonAtIndex; without that reset
    // the scanner would stay silent after its first result.
    m_isAlertShow = true;
}

void QrScanningViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int index)
{
    if (alert.tag() == kLinkAlertTag && index == 1 && isWebLink(m_scanResult))
        platform::Application::instance()->openURL(QUrl(m_scanResult));
    // Any button on either alert ends the pause, including Cancel, so the next read can raise a
    // new alert.
    if (alert.tag() == kLinkAlertTag || alert.tag() == kTextAlertTag) m_isAlertShow = false;
}

void QrScanningViewController::lightOnButtonAction()
{
    m_lightOnButton->setSelected(!m_lightOnButton->isSelected());
    // On a device without a torch, or before the scanner exists, m_isLightOn stays false and no
    // torch command is sent.
    if (!m_scanner || !m_scanner->hasTorch()) return;
    m_isLightOn = !m_isLightOn;
    m_scanner->setTorchOn(m_isLightOn);
}

// Acts only while m_isLightOn is set, so both ways out of the screen can call it without checking
// first.
void QrScanningViewController::turnTorchOff()
{
    if (m_scanner && m_scanner->hasTorch() && m_isLightOn) {
        m_isLightOn = false;
        m_scanner->setTorchOn(false);
    }
}

void QrScanningViewController::leftBarBtnAction()
{
    // Timer, camera and torch are shut down before the pop, after which this screen may be
    // destroyed.
    if (m_timer) m_timer->invalidate();
    if (m_scanner) m_scanner->stopRunning();
    turnTorchOff();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QrScanningViewController::myButtonAction()
{
    // The screen stays in the stack under the new one; viewDidAppear starts a fresh timer on
    // return.
    if (m_timer) m_timer->invalidate();
    turnTorchOff();
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<MyQRViewController>(), true);
}

// ---------------------------------------------------------------------------------------------

MyQRViewController::MyQRViewController() = default;

QString MyQRViewController::shopUrl()
{
    // Percent encoding keeps reserved characters from breaking the query: a code "A&B" becomes
    // "A%26B". The encoded result is plain ASCII, so reading it as Latin-1 loses nothing.
    return apiHostPage(QStringLiteral("/qorvagent/html/SharingShop.html?markcode=%1")
                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(storedText(QStringLiteral("markCode"))))));
}

void MyQRViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = screenRoot();
    // Centred horizontally: on a screen 320 wide the left edge is 40. The image ends at 300,
    // leaving 20 above the hint.
    m_myQRImageView = new platform::ImageView(QRectF((w - 240) / 2.0, 60, 240, 240), root);
    auto* hint = new platform::Label(QRectF(0, 320, w, 30), root);
    hint->setText(QStringLiteral("扫一扫，访问我的店铺"));
    hint->setTextAlignment(Qt::AlignCenter);
    hint->setTextColor(Qt::gray);
    hint->setFontSize(14);
    setView(root);
}

void MyQRViewController::viewDidLoad()
{
    setTitle(QStringLiteral("我的二维码"));
    std::weak_ptr<MyQRViewController> weak = weakAs<MyQRViewController>();
    navigationItem().leftBarButtonItem = ui::CustomBarButtonItem::initBarButtonWithTarget(
        QString(), QStringLiteral("back_n.png"), QStringLiteral("back_n.png"), QSizeF(20, 30),
        [weak](platform::Button*) { if (auto s = weak.lock()) s->leftBarBtnAction(); });
    if (auto* b = std::static_pointer_cast<ui::CustomBarButtonItem>(navigationItem().leftBarButtonItem)->buttonView())
        b->setAccessibleName(ui::texts::backName());
    m_myQRImageView->setBackgroundColor(Qt::transparent);
    const QImage qr = support::QRCodeGenerator::qrImageForString(shopUrl(), m_myQRImageView->width());
    // A white card behind the code keeps it readable on any background.
    QImage card(qr.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before the code is drawn on it.
    card.fill(Qt::white);
    {
        // The enclosing block destroys the painter, and so ends painting, before the card is
        // handed to the view.
        QPainter p(&card);
        p.drawImage(0, 0, qr);
    }
    // If no code could be made, the null image is passed on instead of the card, which would be
    // null as well.
    m_myQRImageView->setImage(qr.isNull() ? qr : card);
}

void MyQRViewController::leftBarBtnAction()
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace account
