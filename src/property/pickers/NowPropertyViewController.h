#pragma once

#include "property/pickers/PropertyPickerViewController.h"

#include <QString>
#include <memory>

namespace property {

// Told when the server took a recommendation made in the picker.
class NowPropertyDelegate {
public:
    virtual ~NowPropertyDelegate() = default;
    virtual void propertyRecommended(const QString& cid, const QString& sid) = 0;
};

// "未推荐楼盘": the properties one client has not been recommended to yet, filtered by district
// and type. Tapping a row asks whether to recommend the client to it, then sends the
// recommendation; the screen stays, and once the server took it asks for page 1 again under the
// same filters, so the property recommended leaves the list.
//
// Open it with create(), setLcid() (required) and setLcname() (optional: the question then
// says "客户"), push it and hide the tab bar.
class NowPropertyViewController : public PropertyPickerViewController {
    Q_OBJECT
public:
    static std::shared_ptr<NowPropertyViewController> create();

    QString lcid() const { return m_lcid; }
    void setLcid(const QString& cid) { m_lcid = cid; }
    QString lcname() const { return m_lcname; }
    void setLcname(const QString& name) { m_lcname = name; }
    // Not owned: the opener, told of each accepted recommendation.
    void setDelegate(std::weak_ptr<NowPropertyDelegate> delegate) { m_delegate = std::move(delegate); }

    // The sid of the row last tapped.
    QString lhid() const { return m_lhid; }
    // A row's tap: the question, or the indicator's error when the row has no "sid".
    void selectRow(const HouseListItem& item);
    // Sends the recommendation of the client to the property `sid`.
    void recommend(const QString& sid);

    NowPropertyViewController();

protected:
    QString analyticsPageName() const override;
    void viewDidLoad() override;
    QString pickerTitle() const override;
    QString emptyText() const override;
    ui::RequestFields listFields() const override;
    bool pagePlaceholder() const override { return true; }
    bool districtsPlaceholderOverBar() const override { return false; }
    void configureList(Binder& binder) override;

private:
    QString m_lcid;
    QString m_lcname;
    QString m_lhid;
    std::weak_ptr<NowPropertyDelegate> m_delegate;
    std::shared_ptr<api::HttpClient> m_recommendClient;
};

}  // namespace property
