#pragma once

#include "api/HttpClient.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

namespace platform {
class Label;
}

namespace earnings {

// A plain titled screen with the standard back button and one line of text, until the full
// earnings screens are built.
class EarningsPlaceholder : public ui::UIBaseViewController, public api::HttpClientDlegate {
    Q_OBJECT
public:
    void leftBarBtnAction(platform::Button* sender) override;
    platform::Label* infoLabel() const { return m_info; }

protected:
    explicit EarningsPlaceholder(const QString& title);
    void loadView() override;
    void viewDidLoad() override;
    api::HttpClient& client();

    QPointer<platform::Label> m_info;

private:
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace earnings
