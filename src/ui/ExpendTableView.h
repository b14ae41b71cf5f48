#pragma once

#include "platform/lists/TableView.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace ui {

// Told when a row of a summary table is tapped; every row sends the same "点击".
class ExpendDelegate {
public:
    virtual ~ExpendDelegate() = default;
    virtual void clooseTab(const QString& text) = 0;
};

// A fixed, non-scrolling grouped table of name/value rows for result summaries, 38 points a row.
class ExpendTableView : public platform::View,
                        private platform::TableViewDataSource,
                        private platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 38;

    explicit ExpendTableView(const QRectF& frame, QWidget* parent = nullptr);

    // The inner table; the owner sizes it (rows × 38 + 30 high).
    platform::TableView* expendTab() const { return m_table; }
    // Set both lists, then reload; values go by the names' index.
    void setNameAry(const QStringList& names);
    QStringList nameAry() const { return m_names; }
    void setDataAry(const QStringList& values);
    QStringList dataAry() const { return m_values; }
    // Not owned.
    void setExpendDelegate(ExpendDelegate* delegate) { m_delegate = delegate; }
    ExpendDelegate* expendDelegate() const { return m_delegate; }

    // The height the table needs for its rows: rows × 38 + 30.
    qreal tableHeight() const { return m_names.size() * kRowHeight + 30; }

private:
    int numberOfRowsInSection(platform::TableView&, int) override { return int(m_names.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    QPointer<platform::TableView> m_table;
    QStringList m_names;
    QStringList m_values;
    ExpendDelegate* m_delegate = nullptr;
};

}  // namespace ui
