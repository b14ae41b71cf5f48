/*
 * Holds the wording shared by the pickers, their outcomes and their filter. The filter bar texts
 * also act as values: PickerFilter compares a chosen row with them to set the type or clear the
 * district, so two of them must not become equal. Texts with %1 or %2 are patterns to be completed
 * with QString::arg before they are shown.
 */
#pragma once

#include <QString>

// The texts of the two property pickers and their row cells.
namespace property::pickers::texts {
inline const QString kRecommendTitle = QStringLiteral("未推荐楼盘");
inline const QString kDistributionTitle = QStringLiteral("分销楼盘");
inline const QString kNoSuitable = QStringLiteral("没有合适的楼盘");
inline const QString kNoData = QStringLiteral("暂无数据");

inline const QString kTip = QStringLiteral("提示");
inline const QString kOk = QStringLiteral("确定");
// Used both when the districts request fails and when a list exchange fails.
inline const QString kNetworkError = QStringLiteral("网络错误,请稍后重试");
inline const QString kPleaseWait = QStringLiteral("请稍候...");

// Filter bar.
inline const QString kAllDistricts = QStringLiteral("全部区域");
// Also matched against the district names the server sends, so it has to equal the server's own
// wording for the recommending picker to drop that row.
inline const QString kAll = QStringLiteral("全部");
inline const QString kDistrict = QStringLiteral("区域");
inline const QString kPropertyType = QStringLiteral("房源类型");
inline const QString kTypeAny = QStringLiteral("所有");
inline const QString kTypeHome = QStringLiteral("住宅");
inline const QString kTypeShop = QStringLiteral("商铺");
inline const QString kTypeOffice = QStringLiteral("写字楼");

// Recommending a client.
inline const QString kRecommendAlertTitle = QStringLiteral("推荐楼盘");
inline const QString kCancel = QStringLiteral("取消");
inline const QString kConfirm = QStringLiteral("确认");
inline const QString kQuestionNamed = QStringLiteral("是否确认将 %1 推荐到此楼盘?");
inline const QString kQuestionUnnamed = QStringLiteral("是否确认将客户推荐到此楼盘?");
// Shown when a tapped row has an empty sid; no question or request follows.
inline const QString kNoSid = QStringLiteral("客户信息错误,请返回刷新后重试!");
inline const QString kRecommended = QStringLiteral("推荐成功");
inline const QString kRecommendRefused = QStringLiteral("推荐失败或已达最大推荐次数");
inline const QString kRecommendFailed = QStringLiteral("推荐失败");

// The shop star.
inline const QString kAdded = QStringLiteral("收藏成功");
inline const QString kRemoved = QStringLiteral("删除成功");
inline const QString kAddFailed = QStringLiteral("收藏失败，请重试");
inline const QString kRemoveFailed = QStringLiteral("删除失败，请重试");

// Row cells.
inline const QString kDeadline = QStringLiteral("截止日期 %1");
inline const QString kDeadlineTime = QStringLiteral("截止时间:%1");
inline const QString kNone = QStringLiteral("暂无");
// QString::arg fills the lowest-numbered place first, so the bracketed text goes in before the
// price: A, then 9000, gives [A]9000元/平米.
inline const QString kPriceLine = QStringLiteral("[%1]%2元/平米");
inline const QString kYuan = QStringLiteral("元");
inline const QString kPriceUnfixed = QStringLiteral("[%1]待定");
}  // namespace property::pickers::texts
