#pragma once

#include "clients/ClientRowLines.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"

#include <QPointer>
#include <memory>

namespace clients {

struct ClientListItem;

// Told when a row's check button is tapped: always 0, then the row.
class newBtn {
public:
    virtual ~newBtn() = default;
    virtual void resultnewBtn(int section, int row) = 0;
};

// A client that may be recommended to a property: name, phone, wishes, when the client was
// entered, and a check mark that ticks the client for the recommendation.
class NewTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "NewTableViewCell";

    NewTableViewCell();

    void fill(const ClientListItem& item, bool checked);

    platform::Label* nameLab() const { return m_lines.name; }
    platform::Label* telLab() const { return m_lines.phone; }
    platform::Label* detailLab() const { return m_lines.wishes; }
    platform::Label* timeLab() const { return m_lines.time; }
    platform::Button* btn() const { return m_btn; }
    platform::ImageView* limageView() const { return m_limageView; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Held weakly.
    void setDelegate(std::weak_ptr<newBtn> delegate) { m_delegate = std::move(delegate); }

    void btnAction();

protected:
    void layoutSubviews() override;

private:
    ClientRowLines m_lines;
    QPointer<platform::Button> m_btn;
    QPointer<platform::ImageView> m_limageView;
    int m_tag = 0;
    std::weak_ptr<newBtn> m_delegate;
};

}  // namespace clients
