#pragma once

#include "clients/RecommendationItem.h"
#include "platform/lists/TableViewCell.h"

#include <QPointer>
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"


namespace clients {

// One property a client was recommended to: its name, the progress as a stage picture (greyed
// while the recommendation is inactive) and the button that books the viewing car. Every look is
// set from the item each time, so a reused row carries nothing over.
class ClientDetails3Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ClientDetails3Cell";
    ClientDetails3Cell();

    void initWIthDict(const RecommendationItem& item);

    platform::Label* titleLab() const { return m_titleLab; }
    platform::ImageView* statusImage() const { return m_statusImage; }
    platform::Button* contBtn() const { return m_contBtn; }
    // An image view, whatever its name says.
    platform::ImageView* xiangBtn() const { return m_xiangBtn; }
    static QColor normalTitleColor();

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_titleLab;
    QPointer<platform::ImageView> m_statusImage;
    QPointer<platform::Button> m_contBtn;
    QPointer<platform::ImageView> m_xiangBtn;
};

}  // namespace clients
