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
// What a screen reader says for the bar and page buttons that show only a picture.
inline QString backName() { return QStringLiteral("返回"); }
inline QString addName() { return QStringLiteral("添加"); }
inline QString editName() { return QStringLiteral("编辑"); }
inline QString moreName() { return QStringLiteral("更多"); }
inline QString shareName() { return QStringLiteral("分享"); }
inline QString favouriteName() { return QStringLiteral("收藏"); }
inline QString refreshName() { return QStringLiteral("刷新"); }
inline QString previousPageName() { return QStringLiteral("上一页"); }
inline QString nextPageName() { return QStringLiteral("下一页"); }
inline QString qrCodeName() { return QStringLiteral("二维码"); }
// A picture of a gallery, for a screen reader: "图片 3/10".
inline QString pictureName(int page, int count) { return QStringLiteral("图片 %1/%2").arg(page).arg(count); }
// A picture gallery's place: "3/10".
inline QString pageCounter(int page, int count) { return QStringLiteral("%1/%2").arg(page).arg(count); }
}  // namespace texts

}  // namespace ui
