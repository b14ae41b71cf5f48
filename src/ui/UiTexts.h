#pragma once

#include <QString>

namespace ui {

// The texts of the shared screens and views.
namespace texts {
inline QString networkError() { return QStringLiteral("网络异常，请检查网络"); }
inline QString reload() { return QStringLiteral("重新加载"); }
inline QString noMessages() { return QStringLiteral("暂无消息"); }
inline QString messagesTitle() { return QStringLiteral("消息"); }
inline QString messagesPage() { return QStringLiteral("消息列表"); }
inline QString pleaseWait() { return QStringLiteral("请稍候..."); }
inline QString pleaseWaitReload() { return QStringLiteral("请稍后..."); }
inline QString ok() { return QStringLiteral("确定"); }
inline QString notice() { return QStringLiteral("提示"); }
inline QString networkFailed() { return QStringLiteral("网络错误,请稍后重试"); }
inline QString tapped() { return QStringLiteral("点击"); }
// A picture gallery's place: "3/10".
inline QString pageCounter(int page, int count) { return QStringLiteral("%1/%2").arg(page).arg(count); }
}  // namespace texts

}  // namespace ui
