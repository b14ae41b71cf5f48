#pragma once

#include <QString>

// The texts the account screens share. Each is the app's own wording, byte for byte.
namespace account::texts {

inline const QString kTip = QStringLiteral("提示");
inline const QString kOk = QStringLiteral("确定");
// The requests of a registration and of a password reset, by which a lost one is kept.
inline const QString kRegisterPath = QStringLiteral("user/register");
inline const QString kResetPath = QStringLiteral("user/resetpassword");
inline const QString kCancel = QStringLiteral("取消");
inline const QString kNetworkError = QStringLiteral("网络错误,请稍后重试");
inline const QString kLoading = QStringLiteral("加载中...");
inline const QString kSaving = QStringLiteral("正在保存");
inline const QString kSaveFailed = QStringLiteral("保存失败");
// The profile form without the stored profile: it could not be loaded, so nothing is saved.
inline const QString kProfileNotLoaded = QStringLiteral("资料加载失败,请返回后重试");
inline const QString kNext = QStringLiteral("下一步");
inline const QString kDone = QStringLiteral("完成");
inline const QString kLoggingIn = QStringLiteral("正在登录,请稍候...");

inline const QString kEnterPhone = QStringLiteral("请输入手机号");
inline const QString kBadPhone = QStringLiteral("请输入正确的手机号");
inline const QString kEnterCode = QStringLiteral("请输入验证码");
inline const QString kPasswordRule =
    QStringLiteral("密码格式:以字母开头，长度在6~18之间，只能包含字符、数字和下划线");
inline const QString kResetDone = QStringLiteral("密码重置成功");

inline const QString kUpdateTitle = QStringLiteral("更新提示");
inline const QString kUpdateNow = QStringLiteral("立刻更新");

// Titles of the code step's modes.
inline const QString kRegisterTitle = QStringLiteral("账号注册");
inline const QString kResetTitle = QStringLiteral("重置登录密码");
inline const QString kRecoveryTitle = QStringLiteral("密码找回");

// The logout notification.
inline const QString kLogoutNotification = QStringLiteral("LOGINOUT");

// The sibling build, which skips the update check and hides the settings' update row.
inline const QString kSiblingBundleId = QStringLiteral("com.velmo.Wendrix");

}  // namespace account::texts
