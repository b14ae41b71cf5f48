#pragma once

#include <QString>
#include <string>

// The client screens' own texts, byte for byte as the broker sees them.
namespace clients::texts {

// Client book
inline QString bookTitle() { return QStringLiteral("客户"); }
inline QString segmentRecommended() { return QStringLiteral("已推荐"); }
inline QString segmentNotRecommended() { return QStringLiteral("未推荐"); }
inline QString emptyNotRecommended() { return QStringLiteral("您还没有客户，快去添加吧"); }
inline QString emptyRecommended() { return QStringLiteral("您还没有推荐客户，快去推荐吧"); }
inline QString segmentLoading() { return QStringLiteral("拼命加载中"); }
inline QString pleaseWait() { return QStringLiteral("请稍候..."); }
inline QString menuAddClient() { return QStringLiteral("添加客户"); }
inline QString menuFilterClients() { return QStringLiteral("筛选客户"); }
inline QString rowDataError() { return QStringLiteral("数据错误,请刷新后重试"); }
inline QString recommendDataError() { return QStringLiteral("数据有误,请稍后重试"); }

// Refresh header and load-more footer
inline QString pullToRefresh() { return QStringLiteral("下拉可以刷新了"); }
inline QString releaseToRefresh() { return QStringLiteral("松开马上刷新了"); }
inline QString refreshing() { return QStringLiteral("正在努力加载中..."); }
inline QString pullToLoadMore() { return QStringLiteral("上拉可以刷新了"); }

// Status filter
inline QString filterHeader() { return QStringLiteral("已推荐客户"); }
inline QString filterAll() { return QStringLiteral("全部"); }
inline QString statusSettled() { return QStringLiteral("已结佣"); }
inline QString filterCancel() { return QStringLiteral("取消"); }

// Client details
inline QString detailTitle() { return QStringLiteral("客户详情"); }
inline QString clientSection() { return QStringLiteral("客户信息"); }
// "楼盘信息(n)"
inline QString propertySection(int n)
{
    return QStringLiteral("楼盘信息(") + QString::fromStdString(std::to_string(n)) + QLatin1Char(')');
}
inline QString recommendFurther() { return QStringLiteral("继续推荐"); }
inline QString detailDataError() { return QStringLiteral("数据错误,请稍后重试"); }
inline QString expiredSuffix() { return QStringLiteral("(已过期)"); }
inline QString houseTypeOther() { return QStringLiteral("其他"); }
inline QString houseTypeAny() { return QStringLiteral("不限"); }
inline QString bookCar() { return QStringLiteral("预约看房"); }

// SMS
inline QString smsSent() { return QStringLiteral("发送成功"); }
inline QString smsFailed() { return QStringLiteral("发送失败"); }
inline QString smsCancelled() { return QStringLiteral("发送取消"); }
inline QString noSms() { return QStringLiteral("设备没有短信功能"); }

// Alerts
inline QString alertTitle() { return QStringLiteral("提示"); }
inline QString ok() { return QStringLiteral("确定"); }
inline QString networkError() { return QStringLiteral("网络错误,请稍后重试"); }

}  // namespace clients::texts
