/*
 * Holds the user-visible texts in one place, as inline constants that every including source
 * shares. Some are templates whose numbered places are filled with QString::arg, so a changed
 * wording has to keep those places. The others are shown or appended as they stand.
 */
#pragma once

#include <QString>

// The texts of the older building detail screen and its cells.
namespace property::older::texts {
inline const QString kTitle = QStringLiteral("楼盘详情");
inline const QString kShareButton = QStringLiteral("推盘");
inline const QString kTip = QStringLiteral("提示");
inline const QString kOk = QStringLiteral("确定");
inline const QString kNetworkError = QStringLiteral("网络错误,请稍后重试");
inline const QString kPleaseWait = QStringLiteral("请稍候...");

// The first place brings its own unit, a percent sign or 元, while the second relies on the 元
// written here. Filled with "0元" and "50", it reads 推荐成交可得佣金0元,带看50元.
inline const QString kCommissionLine = QStringLiteral("推荐成交可得佣金%1,带看%2元");
inline const QString kYuan = QStringLiteral("元");
inline const QString kMyClients = QStringLiteral("我已推荐的客户");
inline const QString kPeople = QStringLiteral("%1人");
inline const QString kTelephone = QStringLiteral("电 话:");
// Text of the single row that replaces the whole news section; the house-type and location
// sections have their own such texts below.
inline const QString kNoNews = QStringLiteral("当前暂无楼盘动态！");
inline const QString kLatestNews = QStringLiteral("最新动态");
inline const QString kMoreNews = QStringLiteral("查看更多楼盘动态...");
inline const QString kNoHouseTypes = QStringLiteral("暂时没有主力户型数据！");
inline const QString kNoLocation = QStringLiteral("暂时不能获取楼盘地理位置！");
inline const QString kRoute = QStringLiteral("查看自驾线路");
// Stands in for an empty house-type name, so that the label under the picture is not blank.
inline const QString kUnknown = QStringLiteral("未知");

inline const QString kNewsMissing = QStringLiteral("动态详情获取失败,请刷新后重试!");
inline const QString kNoRoute = QStringLiteral("未能获取位置信息,无法导航!");
inline const QString kNoBuilding = QStringLiteral("数据有误,请刷新后重试!");
inline const QString kNoHid = QStringLiteral("数据有误,请稍后重试!");
inline const QString kHouseTypeTitle = QStringLiteral("户型详情");

inline const QString kMapSheetTitle = QStringLiteral("请选择导航地图");
inline const QString kCancel = QStringLiteral("取消");
inline const QString kBaiduMap = QStringLiteral("百度地图");
inline const QString kGaodeMap = QStringLiteral("高德地图");
inline const QString kSystemMap = QStringLiteral("系统自带地图");

inline const QString kShareTitle = QStringLiteral("维墨网--%1");
inline const QString kShareFailed = QStringLiteral("分享失败,请稍后重试!");
inline const QString kCall = QStringLiteral("呼叫");
inline const QString kLocationFailed = QStringLiteral("定位失败");
inline const QString kLocationDenied = QStringLiteral("访问被拒绝,继续使用请打开定位!");
inline const QString kNoPosition = QStringLiteral("获取位置信息失败");
inline const QString kLocationOk = QStringLiteral("Ok");
}  // namespace property::older::texts
