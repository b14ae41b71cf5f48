#pragma once

#include "platform/views/View.h"

#include <QPointer>

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

struct ShopProfile;

// The shop page's profile row: head image, name, city and phone, declaration, the four counters
// and the QR button. It stands above the building rows as the table's header.
class ShopUserCell : public platform::View {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 150;
    explicit ShopUserCell(qreal width);

    // Shows a profile; before the first one the row keeps the default picture and empty texts.
    void fill(const ShopProfile& profile);

    platform::ImageView* userImage() const { return m_userImage; }
    platform::Label* nameLable() const { return m_nameLable; }
    platform::Label* telLable() const { return m_telLable; }
    platform::Label* announceLable() const { return m_announceLable; }
    platform::Label* buildingNumLable() const { return m_buildingNumLable; }
    platform::Label* cilentNumLable() const { return m_cilentNumLable; }
    platform::Label* seeNumLable() const { return m_seeNumLable; }
    platform::Label* totalMoneyLable() const { return m_totalMoneyLable; }
    platform::Button* codeButton() const { return m_codeButton; }

private:
    QPointer<platform::ImageView> m_userImage;
    QPointer<platform::Label> m_nameLable;
    QPointer<platform::Label> m_telLable;
    QPointer<platform::Label> m_announceLable;
    QPointer<platform::Label> m_buildingNumLable;
    QPointer<platform::Label> m_cilentNumLable;
    QPointer<platform::Label> m_seeNumLable;
    QPointer<platform::Label> m_totalMoneyLable;
    QPointer<platform::Button> m_codeButton;
};

}  // namespace earnings
