/*
 * Keeps the fixed wording of several screens in one place. The functions are inline, so many
 * source files can include the header without clashing definitions, and each call returns a
 * QString of its own.
 */
#pragma once

#include <QString>

namespace property::detail {

// The texts of the rules, news and building web-page screens.
namespace texts {
inline QString rulesTitle() { return QStringLiteral("合作规则"); }
inline QString none() { return QStringLiteral("暂无"); }
inline QString alertTitle() { return QStringLiteral("提示"); }
inline QString ok() { return QStringLiteral("确定"); }
inline QString networkError() { return QStringLiteral("网络错误,请稍后重试"); }
inline QString pleaseWait() { return QStringLiteral("请稍候..."); }
inline QString newsTitle() { return QStringLiteral("最新动态"); }
inline QString noNews() { return QStringLiteral("暂无动态"); }
inline QString newsDetailTitle() { return QStringLiteral("动态详情"); }
inline QString newsDetailFailed() { return QStringLiteral("动态详情获取失败,请刷新后重试!"); }
inline QString preparingPage() { return QStringLiteral("亲,准备数据中,请稍候..."); }
// Keep the %1: ShopHtmlViewController puts the load error there with arg().
inline QString pageError() { return QStringLiteral("错误信息:%1"); }
inline QString houseTypeTitle() { return QStringLiteral("户型详情"); }
}  // namespace texts

}  // namespace property::detail
