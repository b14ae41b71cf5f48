#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "ui/WQScrollerView.h"

#include <QPointer>
#include <QStringList>
#include <memory>

namespace property {

// Told when a page of the older detail screen's banner is tapped.
class WQImageDelegate {
public:
    virtual ~WQImageDelegate() = default;
    virtual void wqImageDelegateWithNumber(int index, const QString& title) { (void)index, (void)title; }
};

// The older detail screen's banner row: an auto-advancing banner of the building's pictures over
// the counts of brokers and intending clients.
class PropertyDetails1Cell : public platform::TableViewCell, public ui::ValueClickDelegate {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "PropertyDetails1Cell";
    PropertyDetails1Cell();

    // A new banner replaces the one shown before, and its timer with it.
    void setCellTitleArray(const QStringList& titles, const QStringList& images);
    void buttonClick(int index, const QString& title) override;
    void setWqImageDelegate(std::weak_ptr<WQImageDelegate> d) { m_delegate = std::move(d); }

    platform::View* advertisementView() const { return m_ad; }
    ui::WQScrollerView* showScrollerView() const { return m_banner; }
    platform::Label* brokernum() const { return m_brokers; }
    platform::Label* intentioncustomer() const { return m_clients; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::View> m_ad;
    QPointer<ui::WQScrollerView> m_banner;
    QPointer<platform::Label> m_brokers;
    QPointer<platform::Label> m_clients;
    std::weak_ptr<WQImageDelegate> m_delegate;
};

}  // namespace property
