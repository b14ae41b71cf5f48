#pragma once

#include "platform/ViewController.h"

#include <QPointer>
#include "platform/Label.h"
#include "platform/View.h"

#include <QScrollArea>
#include <QStringList>

#include <memory>
#include <vector>


namespace calculator {

// The result of one computation: name and value rows in one grouped section under "计算结果",
// with two notes under the last row. It only shows what it is given.
class FangResultViewController : public platform::ViewController {
    Q_OBJECT
public:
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
    // The title and detail labels of a row once the list is built.
    platform::Label* titleLabelAt(int row) const;
    platform::Label* detailLabelAt(int row) const;
    platform::View* btnView() const { return m_btnView; }
    QScrollArea* oneTableView() const { return m_oneTableView; }

protected:
    void viewDidLoad() override;

private:
    void initCustomNavgationBar();
    void buildList();

    QStringList m_nameArray1;
    QStringList m_dataArray1;
    QString m_xianType;
    QPointer<QScrollArea> m_oneTableView;
    QPointer<platform::View> m_btnView;
    std::vector<QPointer<platform::Label>> m_titleLabels;
    std::vector<QPointer<platform::Label>> m_detailLabels;
};

}  // namespace calculator
