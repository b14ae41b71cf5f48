/*
 * Supplies the fixed Chinese wording of the screens through small inline functions, grouped
 * roughly screen by screen. QStringLiteral lays the characters down at compile time, so a call
 * does not convert or copy the text, and inline lets several source files include the header
 * without clashing definitions. Most entries are complete texts, but a few are pieces that the
 * caller joins to a value or fills in. Several entries read alike and differ in one character or
 * mark, so take care before merging two of them.
 */
#pragma once

#include <QString>

namespace earnings {

// The texts of the earnings screens, byte for byte as the broker sees them.
namespace texts {
// The alert words shared across screens: "notice", "OK" and "cancel".
inline QString tip() { return QStringLiteral("提示"); }
inline QString ok() { return QStringLiteral("确定"); }
inline QString cancel() { return QStringLiteral("取消"); }
// The comma here is the half-width one, while some other texts use the full-width form. The
// mixture is part of the wording, so a search for a phrase must use the same marks.
inline QString networkError() { return QStringLiteral("网络错误,请稍后重试"); }
// "Please wait", written with 候. pleaseWaitShort further down has 后 in its place, so the two
// strings are not equal.
inline QString pleaseWait() { return QStringLiteral("请稍候..."); }

inline QString walletTitle() { return QStringLiteral("我的钱包"); }
// The same words as shopIncome, kept under a name of its own so that one place can be reworded
// without the other. accountRow and cardTitle, salesRow and shopBuildings, and awardRow and
// sharePrizesTitle pair up in the same way.
inline QString grossRow() { return QStringLiteral("累计收入"); }
inline QString accountRow() { return QStringLiteral("我的账户"); }
inline QString shopRow() { return QStringLiteral("分享店铺"); }
inline QString awardRow() { return QStringLiteral("有奖分享"); }
inline QString salesRow() { return QStringLiteral("分销楼盘"); }
inline QString moreWealth() { return QStringLiteral("想赚取更多财富?教你几招"); }
// "Withdrawable balance (yuan)"; balanceCaptionShort drops the word for withdrawable and keeps the
// unit.
inline QString balanceCaption() { return QStringLiteral("可提现余额(元)"); }
inline QString cardCheckFailed() { return QStringLiteral("获取银行卡信息失败,请稍后重试!"); }

inline QString incomeTitle() { return QStringLiteral("账户详情"); }
inline QString transferRecords() { return QStringLiteral("转账记录"); }
// The two kinds of commission: 带看 is for taking a client to a viewing, 成交 for a closed deal.
inline QString viewingCommission() { return QStringLiteral("带看佣金"); }
inline QString dealCommission() { return QStringLiteral("成交佣金"); }
// Four transfer states follow: not transferred, transferred, under way and failed. 未转账 and 已转账
// differ in their first character alone.
inline QString notTransferred() { return QStringLiteral("未转账"); }
inline QString transferred() { return QStringLiteral("已转账"); }
inline QString transferring() { return QStringLiteral("转账中"); }
inline QString transferFailed() { return QStringLiteral("转账失败"); }
inline QString noDate() { return QStringLiteral("暂无"); }
inline QString noIncome() { return QStringLiteral("暂无收入明细"); }
inline QString withdraw() { return QStringLiteral("余额转出"); }
// Ends in a full-width exclamation mark after a half-width comma, unlike the withdrawal texts
// below, whose marks are half-width.
inline QString noCard() { return QStringLiteral("您还没有添加银行卡,请先添加银行卡！"); }
inline QString addCard() { return QStringLiteral("添加银行卡"); }
inline QString balanceCaptionShort() { return QStringLiteral("余额(元)"); }
inline QString grossCaptionShort() { return QStringLiteral("累计收入(元)"); }

inline QString withdrawalTitle() { return QStringLiteral("余额转出申请"); }
inline QString nothingToWithdraw() { return QStringLiteral("暂无可转出的余额,再接再厉"); }
// "Total", with no space at its end; any gap before what follows has to come from the caller.
inline QString totalPrefix() { return QStringLiteral("共计"); }
inline QString chooseIncomes() { return QStringLiteral("对不起,请先选择佣金项目"); }
// The bare "data error". dataErrorRetry adds a request to try again, buildingDataError just an
// exclamation mark, and activityDataError is worded differently.
inline QString dataError() { return QStringLiteral("数据错误"); }
inline QString appliedTitle() { return QStringLiteral("转账申请提交成功!"); }
inline QString appliedMessage() { return QStringLiteral("我们将尽快处理,请留意您的账户.如有疑问请联系经纪人客服!"); }

inline QString recordsTitle() { return QStringLiteral("转账记录"); }
inline QString noRecords() { return QStringLiteral("暂无转账记录"); }

inline QString cardTitle() { return QStringLiteral("我的账户"); }
inline QString edit() { return QStringLiteral("编辑"); }
// The space at the end belongs to the text: followed by 1234 it reads "尾号 1234", meaning "ending
// in 1234". Trimming it would run the words into the digits.
inline QString tailPrefix() { return QStringLiteral("尾号 "); }
inline QString dataErrorRetry() { return QStringLiteral("数据错误,请重试!"); }

inline QString addCardTitle() { return QStringLiteral("添加账户"); }
inline QString editCardTitle() { return QStringLiteral("修改账户"); }
inline QString holderCaption() { return QStringLiteral("户主姓名:"); }
inline QString bankCaption() { return QStringLiteral("所属银行:"); }
// The form captions end in a half-width colon that is part of the text, so the caller need not add
// one.
inline QString numberCaption() { return QStringLiteral("银行卡号:"); }
inline QString repeatCaption() { return QStringLiteral("确认卡号:"); }
inline QString holderPlaceholder() { return QStringLiteral("请输入户主姓名"); }
inline QString bankPlaceholder() { return QStringLiteral("请选择银行"); }
inline QString numberPlaceholder() { return QStringLiteral("请输入银行卡号"); }
inline QString repeatPlaceholder() { return QStringLiteral("请再次输入银行卡号"); }
inline QString chooseBank() { return QStringLiteral("请选择您的所在银行!"); }
inline QString badCardNumber() { return QStringLiteral("请填写正确的银行卡号!"); }
inline QString numbersDiffer() { return QStringLiteral("您的银行卡两次输入不一致,请核对!"); }
inline QString cardAdded() { return QStringLiteral("银行卡新增成功!"); }
inline QString cardChanged() { return QStringLiteral("银行卡修改成功!"); }
// The notes carry their own numbers, so adding or moving one means renumbering the strings. They
// say that number and holder must match, that credit cards are not accepted, and that the card
// must be the verified user's own.
inline QString note1() { return QStringLiteral("1、银行卡号必须与户主姓名一致，银行卡号必须正确，否则将无法提现"); }
inline QString note2() { return QStringLiteral("2、不能为信用卡，只能是储蓄卡"); }
inline QString note3() { return QStringLiteral("3、为保障账户资金安全，只能绑定认证用户本人的银行卡"); }
inline QString bankListTitle() { return QStringLiteral("选择银行"); }

inline QString leaderboardTitle() { return QStringLiteral("排行榜"); }
inline QString rankByClients() { return QStringLiteral("推荐客户"); }
// "Buildings viewed", whereas shopViewings says "number of viewings"; the labels look alike but
// are not the same.
inline QString rankByViewings() { return QStringLiteral("带看楼盘"); }
inline QString noRanking() { return QStringLiteral("暂无数据"); }

inline QString shopTitle() { return QStringLiteral("我的店铺"); }
inline QString shopBuildings() { return QStringLiteral("分销楼盘"); }
inline QString shopClients() { return QStringLiteral("推荐客户"); }
inline QString shopViewings() { return QStringLiteral("带看次数"); }
inline QString shopIncome() { return QStringLiteral("累计收入"); }
inline QString addSalesBuilding() { return QStringLiteral("添加分销楼盘"); }
inline QString removed() { return QStringLiteral("删除成功"); }
inline QString removeFailed() { return QStringLiteral("删除失败，请重试"); }
inline QString buildingDataError() { return QStringLiteral("数据错误!"); }
inline QString shopCardCaption() { return QStringLiteral("扫描上面二维码图案，进入我的店铺"); }
inline QString shopPreviewTitle() { return QStringLiteral("我的店铺预览"); }
inline QString pleaseWaitShort() { return QStringLiteral("请稍后..."); }

inline QString sharePrizesTitle() { return QStringLiteral("有奖分享"); }
inline QString shareListSegment() { return QStringLiteral("分享列表"); }
inline QString mySharesSegment() { return QStringLiteral("我的分享"); }
inline QString myRewards() { return QStringLiteral("我的奖励"); }
inline QString noShares() { return QStringLiteral("暂无分享"); }
// 已领取 and 未领取, collected and not yet collected, are told apart by the first character.
inline QString collectedSegment() { return QStringLiteral("已领取"); }
inline QString uncollectedSegment() { return QStringLiteral("未领取"); }
inline QString noRewards() { return QStringLiteral("暂无奖励，再接再厉"); }
inline QString activityDataError() { return QStringLiteral("数据有误,请稍后重试!"); }
inline QString shareButton() { return QStringLiteral("分享"); }
inline QString activityTitle() { return QStringLiteral("活动详情"); }
inline QString rulesButton() { return QStringLiteral("规则"); }
inline QString rulesTitle() { return QStringLiteral("活动规则"); }
inline QString preparingData() { return QStringLiteral("亲,准备数据中,请稍候..."); }
// %1 is a place for QString::arg: loadError().arg("x") gives "错误信息:x". Shown without arg, the
// marker itself would appear.
inline QString loadError() { return QStringLiteral("错误信息:%1"); }
}  // namespace texts

}  // namespace earnings
