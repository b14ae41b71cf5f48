#pragma once

#include "account/AccountKit.h"
#include "platform/ViewController.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <QTextBrowser>

namespace platform {
class ImageView;
class Label;
class Label;
}  // namespace platform

namespace account {

// One recommended app: logo, name and a line about it.
class ApplicationCell : public Row {
    Q_OBJECT
public:
    explicit ApplicationCell(QWidget* parent = nullptr);
    platform::ImageView* logoimageView() const { return m_logo; }
    platform::Label* titLab() const { return m_titLab; }
    platform::Label* subLab() const { return m_subLab; }

private:
    platform::ImageView* m_logo;
    platform::Label* m_titLab;
    platform::Label* m_subLab;
};

// "应用推荐": two rows about other apps; tapping them opens nothing.
class RecAppsViewController : public platform::ViewController {
    Q_OBJECT
public:
    RecAppsViewController();
    void initAppearence();
    void barButtonClicked();
    RowList* table() const { return m_table; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<RowList> m_table;
};

// The about page packaged with the app.
class About : public ui::UIBaseViewController {
    Q_OBJECT
public:
    About();
    void initAppearence();
    void leftBarBtnAction(platform::Button* sender) override;
    QWidget* webView() const { return m_webView; }
    int pageLoads() const { return m_loads; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<QTextBrowser> m_webView;
    int m_loads = 0;
};

}  // namespace account
