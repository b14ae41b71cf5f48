#pragma once

#include "platform/views/Label.h"
#include "platform/lists/TableView.h"
#include "platform/views/View.h"
#include "platform/screens/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace calculator {

// The result of one computation: name and value rows in one grouped section under "计算结果",
// with two notes under the last row. It only shows what it is given.
class FangResultViewController : public platform::ViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
    Q_OBJECT
public:
    ~FangResultViewController() override;
    static std::shared_ptr<FangResultViewController> init();

    void setNameArray_1(const QStringList& names) { m_nameArray1 = names; }
    void setDataArray_1(const QStringList& values) { m_dataArray1 = values; }
    // "1" builds the list; nothing else does.
    void setXianType(const QString& type) { m_xianType = type; }
    const QStringList& nameArray_1() const { return m_nameArray1; }
    const QStringList& dataArray_1() const { return m_dataArray1; }
    QString xianType() const { return m_xianType; }

    void leftBarBtnAction();

    static constexpr int kHeaderHeight = 10;
    static constexpr int kRowHeight = 44;
    int numberOfRows() const { return int(m_nameArray1.size()); }
    // The title and detail labels of a row on screen once the list is built.
    platform::Label* titleLabelAt(int row) const;
    platform::Label* detailLabelAt(int row) const;
    platform::View* btnView() const { return m_btnView; }
    platform::TableView* oneTableView() const { return m_oneTableView; }

    // Table data source and delegate.
    int numberOfSectionsInTableView(platform::TableView&) override { return 1; }
    int numberOfRowsInSection(platform::TableView&, int) override { return numberOfRows(); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    qreal heightForHeaderInSection(platform::TableView&, int) override { return kHeaderHeight; }
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return kRowHeight; }

protected:
    void viewDidLoad() override;

private:
    void initCustomNavgationBar();
    void buildList();

    QStringList m_nameArray1;
    QStringList m_dataArray1;
    QString m_xianType;
    QPointer<platform::TableView> m_oneTableView;
    QPointer<platform::View> m_btnView;
};

}  // namespace calculator
