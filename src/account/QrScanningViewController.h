#pragma once

#include "platform/views/AlertView.h"
#include "platform/core/Timer.h"
#include "platform/screens/ViewController.h"

#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <memory>

namespace platform {
class Button;
class ImageView;
class Label;
class QrScanner;
class View;
}  // namespace platform

namespace account {

// "二维码扫描": reads QR codes from the camera and reports each in an alert, offering to open
// web links; switches the torch and leads to the broker's own QR code.
class QrScanningViewController : public platform::ViewController, public platform::AlertViewDelegate {
    Q_OBJECT
public:
    QrScanningViewController();
    ~QrScanningViewController() override;

    static constexpr int kLinkAlertTag = 101;
    static constexpr int kTextAlertTag = 102;

    // Whether a read text is a web link the scanner offers to open.
    static bool isWebLink(const QString& text);

    void setupCamera();
    void animation1();
    // The texts read from one frame or image.
    void captureOutput(const QStringList& texts);
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;
    void lightOnButtonAction();
    void myButtonAction();
    void leftBarBtnAction();

    platform::QrScanner* scanner() const { return m_scanner.get(); }
    QString scanResult() const { return m_scanResult; }
    bool isAlertShow() const { return m_isAlertShow; }
    bool isLightOn() const { return m_isLightOn; }
    int num() const { return m_num; }
    QRectF scanMaskRect() const { return m_scanMaskRect; }
    platform::ImageView* line() const { return m_line; }
    platform::Button* lightOnButton() const { return m_lightOnButton; }
    bool isTimerRunning() const { return m_timer && m_timer->isValid(); }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void turnTorchOff();

    std::unique_ptr<platform::QrScanner> m_scanner;
    std::shared_ptr<platform::Timer> m_timer;
    QPointer<platform::ImageView> m_preview;
    QPointer<platform::ImageView> m_line;
    QPointer<platform::Label> m_hint;
    QPointer<platform::View> m_menuView;
    QPointer<platform::Button> m_lightOnButton;
    QPointer<platform::Button> m_myButton;
    QRectF m_scanMaskRect;
    QString m_scanResult;
    int m_num = 0;
    bool m_upOrdown = false;
    bool m_isAlertShow = false;
    bool m_isLightOn = false;
};

// "我的二维码": the QR image of the broker's shop page.
class MyQRViewController : public platform::ViewController {
    Q_OBJECT
public:
    MyQRViewController();
    // The shop page's address for the stored shop code.
    static QString shopUrl();
    platform::ImageView* myQRImageView() const { return m_myQRImageView; }
    void leftBarBtnAction();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<platform::ImageView> m_myQRImageView;
};

}  // namespace account
