#pragma once

#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/ViewController.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

namespace platform {
class ImageView;
class Label;
class WebView;
}  // namespace platform

namespace account {

// One recommended app: logo, name and a line about it.
class ApplicationCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit ApplicationCell(const QString& reuseIdentifier = QStringLiteral("ApplicationCell"));
    void initAppearence();
    platform::ImageView* logoimageView() const { return m_logo; }
    platform::Label* titLab() const { return m_titLab; }
    platform::Label* subLab() const { return m_subLab; }

private:
    platform::ImageView* m_logo = nullptr;
    platform::Label* m_titLab = nullptr;
    platform::Label* m_subLab = nullptr;
};

// "应用推荐": two rows about other apps; tapping them opens nothing.
class RecAppsViewController : public platform::ViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
    Q_OBJECT
public:
    RecAppsViewController();
    void initAppearence();
    void barButtonClicked();
    platform::TableView* table() const { return m_table; }

    int numberOfRowsInSection(platform::TableView&, int) override { return 2; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return 65; }
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<platform::TableView> m_table;
};

// The about page packaged with the app.
class About : public ui::UIBaseViewController {
    Q_OBJECT
public:
    About();
    void initAppearence();
    void leftBarBtnAction(platform::Button* sender) override;
    platform::WebView* webView() const { return m_webView; }
    // How many times the page was laid out and loaded: once for the screen's life.
    int pageLoads() const { return m_loads; }
    // The packaged page's text ("" when it is missing).
    static QString packagedPage();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<platform::WebView> m_webView;
    int m_loads = 0;
};

}  // namespace account
