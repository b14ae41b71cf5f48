#include "platform/screens/BarButtonItem.h"

namespace platform {

BarButtonItem::~BarButtonItem()
{
    // The custom view belongs to the item; the bar only shows it.
    if (m_customView) delete m_customView.data();
}

void BarButtonItem::setCustomView(QWidget* view)
{
    if (m_customView && m_customView != view) delete m_customView.data();
    m_customView = view;
}

}  // namespace platform
