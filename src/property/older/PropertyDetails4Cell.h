#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

#include <QPointer>
#include <memory>

namespace property {

// Told which tab of the rules row was chosen: 0 the rules, 1 the selling points.
class PropertyDetails4Delegate {
public:
    virtual ~PropertyDetails4Delegate() = default;
    virtual void lPropertyActionWithNum(int num, const QString& text) { (void)num, (void)text; }
};

// The older detail screen's rules row: two tab buttons over the text of the chosen tab. The row
// grows with its text.
class PropertyDetails4Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "PropertyDetails4Cell";
    PropertyDetails4Cell();

    void setPropertyDetails4Delegate(std::weak_ptr<PropertyDetails4Delegate> d) { m_delegate = std::move(d); }
    // Shows a tab: its text, the tab buttons' images, and the row's height for that text.
    void showTab(int tab, const QString& text);
    // The row height the text needs: its height in the 14-point system font at the width W − 20,
    // plus 65.
    static qreal heightFor(const QString& text, qreal screenWidth);

    void ruleAction();
    void buyAction();

    platform::Label* activityrule() const { return m_text; }
    platform::Button* ruleButton() const { return m_rule; }
    platform::Button* buybutton() const { return m_buy; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_text;
    QPointer<platform::Button> m_rule;
    QPointer<platform::Button> m_buy;
    std::weak_ptr<PropertyDetails4Delegate> m_delegate;
};

}  // namespace property
