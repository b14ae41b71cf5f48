/*
 * Supplies the client screens' wording as inline functions, so that the header can be included in
 * many places. Most return a fixed text; a few put numbers into one or choose it by a code.
 * Half-width and full-width punctuation both occur and are part of the texts, so they should not
 * be evened out in passing.
 */
#pragma once

#include <QString>
#include <string>

// The client screens' own texts, byte for byte as the broker sees them.
namespace clients::texts {

// Client book
inline QString bookTitle() { return QStringLiteral("客户"); }
// Reads the same as stage 1 in ClientStatus::nameOfStatus, but names the whole segment, whatever
// stage its clients have reached.
inline QString segmentRecommended() { return QStringLiteral("已推荐"); }
inline QString segmentNotRecommended() { return QStringLiteral("未推荐"); }
// The two empty-list texts belong to one segment each and suggest different next steps: adding a
// client here, recommending one below.
inline QString emptyNotRecommended() { return QStringLiteral("您还没有客户，快去添加吧"); }
inline QString emptyRecommended() { return QStringLiteral("您还没有推荐客户，快去推荐吧"); }
inline QString segmentLoading() { return QStringLiteral("拼命加载中"); }
inline QString pleaseWait() { return QStringLiteral("请稍候..."); }
inline QString menuAddClient() { return QStringLiteral("添加客户"); }
inline QString menuFilterClients() { return QStringLiteral("筛选客户"); }
inline QString rowDataError() { return QStringLiteral("数据错误,请刷新后重试"); }
// Close to rowDataError() and detailDataError() but not equal to either: this one says "有误" and
// has a full-width comma.
inline QString recommendDataError() { return QStringLiteral("数据有误,请稍后重试"); }
// A row whose client came without an id: it cannot be picked or ticked.
inline QString clientIdMissing() { return QStringLiteral("客户数据获取失败,请刷新后重试!"); }

// Refresh header and load-more footer
inline QString pullToRefresh() { return QStringLiteral("下拉可以刷新了"); }
inline QString releaseToRefresh() { return QStringLiteral("松开马上刷新了"); }
inline QString refreshing() { return QStringLiteral("正在努力加载中..."); }
inline QString pullToLoadMore() { return QStringLiteral("上拉可以刷新了"); }

// Status filter
inline QString filterHeader() { return QStringLiteral("已推荐客户"); }
// First caption of the status filter; its row 0 becomes "statusfilter" "0".
inline QString filterAll() { return QStringLiteral("全部"); }
// Not a stage, so nameOfStatus does not know it. It is row 6 of the filter, which selects by
// "iscommission".
inline QString statusSettled() { return QStringLiteral("已结佣"); }
// Must stay the last caption, at ClientStatus::kCancelRow, since filterForRow selects nothing for
// that row.
inline QString filterCancel() { return QStringLiteral("取消"); }

// Client details
inline QString detailTitle() { return QStringLiteral("客户详情"); }
inline QString clientSection() { return QStringLiteral("客户信息"); }
// "楼盘信息(n)"
inline QString propertySection(int n)
{
    // The count goes in as plain digits between half-width brackets: 3 gives "楼盘信息(3)", and 0 is
    // written out too.
    return QStringLiteral("楼盘信息(") + QString::fromStdString(std::to_string(n)) + QLatin1Char(')');
}
inline QString recommendFurther() { return QStringLiteral("继续推荐"); }
// The text for ClientDetailAnswer's NoData, where the server accepted the request but sent no
// record.
inline QString detailDataError() { return QStringLiteral("数据错误,请稍后重试"); }
// Made to follow another text directly; it brings its own brackets and no space.
inline QString expiredSuffix() { return QStringLiteral("(已过期)"); }
// This and houseTypeAny() are the words ClientDetailRecord::houseTypeText uses for codes 9 and 0.
// houseTypeButton() holds its own copies, so a change of wording has to be made in both places.
inline QString houseTypeOther() { return QStringLiteral("其他"); }
inline QString houseTypeAny() { return QStringLiteral("不限"); }
inline QString bookCar() { return QStringLiteral("预约看房"); }
// What a screen reader says for the stage picture: how many of the four steps are done, and
// whether the picture is greyed (the recommendation no longer runs).
inline QString stageSpoken(int stage, bool greyed)
{
    // Stage 2, greyed, reads "进度：第 2 步，共 4 步（已失效）". The stage is not limited here, so the caller
    // has to pass one that fits the fixed total of 4.
    return QStringLiteral("进度：第 ") + QString::number(stage) + QStringLiteral(" 步，共 4 步") +
           (greyed ? QStringLiteral("（已失效）") : QString());
}
// The address-book picture beside the client's name, which the row opens.
inline QString contactBookName() { return QStringLiteral("通讯录"); }
// The picture beside the booking's client, whose row opens the client picker.
inline QString pickClientName() { return QStringLiteral("选择客户"); }

// SMS
inline QString smsSent() { return QStringLiteral("发送成功"); }
inline QString smsFailed() { return QStringLiteral("发送失败"); }
inline QString smsCancelled() { return QStringLiteral("发送取消"); }
// Concerns the device and not the outcome of a message, unlike the three texts above.
inline QString noSms() { return QStringLiteral("设备没有短信功能"); }

// Client form
inline QString formAddTitle() { return QStringLiteral("添加客户"); }
inline QString formEditTitle() { return QStringLiteral("修改客户资料"); }
inline QString formBasics() { return QStringLiteral("基本信息"); }
inline QString formWishes() { return QStringLiteral("购房意向"); }
inline QString formNameCaption() { return QStringLiteral("客户姓名:"); }
inline QString formNamePlaceholder() { return QStringLiteral("请输入或选择客户"); }
inline QString formPhoneCaption() { return QStringLiteral("客户手机:"); }
inline QString formPhonePlaceholder() { return QStringLiteral("请输入客户手机"); }
inline QString formSexCaption() { return QStringLiteral("性别"); }
// More than a caption: the records carry the same character as the client's sex, and
// ClientDetailRecord::sexFlag compares with its own copy of it, which a change here would not
// reach.
inline QString male() { return QStringLiteral("男"); }
inline QString female() { return QStringLiteral("女"); }
inline QString formAreaCaption() { return QStringLiteral("意向面积:"); }
inline QString formAreaPlaceholder() { return QStringLiteral("请输入意向面积"); }
inline QString formSave() { return QStringLiteral("保存"); }
inline QString formNameMissing() { return QStringLiteral("请填写或选择客户姓名"); }
// For a phone left empty; a number that was entered but is wrong has the separate texts below.
inline QString formPhoneMissing() { return QStringLiteral("请填写客户联系手机"); }
inline QString formPhoneInvalid() { return QStringLiteral("请填写正确的手机号码"); }
// Worded differently from formPhoneInvalid(), so the two are not interchangeable.
inline QString formPhoneFieldInvalid() { return QStringLiteral("请输入正确地手机号"); }
inline QString formAdded() { return QStringLiteral("添加成功"); }
inline QString formSaved() { return QStringLiteral("保存成功"); }
inline QString formDuplicate() { return QStringLiteral("该电话号已存在"); }
// An edit of a record that came without the client's id: saving it would add a new client.
inline QString formCannotEdit() { return QStringLiteral("客户资料有误,无法修改"); }
// "预算金额  <min>-<max> (万元)"
inline QString formBudget(int lower, int upper)
{
    // 100 and 200 give "预算金额  100-200 (万元)", with two spaces after the caption. The numbers appear
    // in the order given; nothing here checks that the lower one is smaller.
    return QStringLiteral("预算金额  ") + QString::fromStdString(std::to_string(lower)) + QLatin1Char('-')
           + QString::fromStdString(std::to_string(upper)) + QStringLiteral(" (万元)");
}
// House-type buttons, by code 0, 1, 2, 3, 4, 9.
inline QString houseTypeButton(int code)
{
    switch (code) {
    case 1: return QStringLiteral("一居");
    case 2: return QStringLiteral("二居");
    case 3: return QStringLiteral("三居");
    case 4: return QStringLiteral("四居");
    case 9: return QStringLiteral("其他");
    // Covers code 0 and also any code without a button: 5 reads "不限" here, while
    // ClientDetailRecord::houseTypeText shows it as "5".
    default: return QStringLiteral("不限");
    }
}

// Car booking
inline QString bookingTitle() { return QStringLiteral("联系看房车"); }
// Same words as clientSection(), kept apart so that the booking's heading can change without
// touching the details screen.
inline QString bookingClientSection() { return QStringLiteral("客户信息"); }
inline QString bookingPlaceSection() { return QStringLiteral("接客位置"); }
inline QString bookingTimeSection() { return QStringLiteral("接客时间"); }
inline QString bookingHoursHint() { return QStringLiteral("（*预约时间请尽量选在9:00-18:00,谢谢！）"); }
inline QString bookingPropertyCaption() { return QStringLiteral("意向楼盘:"); }
inline QString bookingClientPlaceholder() { return QStringLiteral("请选择客户"); }
// States that there is none, where the client's placeholder asks for a choice.
inline QString bookingPropertyPlaceholder() { return QStringLiteral("暂无"); }
inline QString bookingPlaceCaption() { return QStringLiteral("接客位置:"); }
inline QString bookingPlacePlaceholder() { return QStringLiteral("请输入接客位置"); }
inline QString bookingNow() { return QStringLiteral("现在接送"); }
inline QString bookingAppointment() { return QStringLiteral("预约时间:"); }
inline QString bookingTimePlaceholder() { return QStringLiteral("请选择预约时间"); }
inline QString bookingSubmit() { return QStringLiteral("提交"); }
inline QString bookingPlaceMissing() { return QStringLiteral("请填写起始地址"); }
inline QString bookingHoursError() { return QStringLiteral("请选择上班时段(早8点－晚18点)进行接送"); }
// Separate from bookingHoursError(): a time can lie within working hours and still be past.
inline QString bookingPastError() { return QStringLiteral("预约时间不能早于当前时间"); }
inline QString bookingDone() { return QStringLiteral("维墨看房车已收到您的看房申请,稍后将联系您！"); }

// Alerts
inline QString alertTitle() { return QStringLiteral("提示"); }
inline QString ok() { return QStringLiteral("确定"); }
// Covers more than a lost connection: ClientDetailAnswer's Failed, which leads to the network
// alert, also stands for a "data" of the wrong kind.
inline QString networkError() { return QStringLiteral("网络错误,请稍后重试"); }

}  // namespace clients::texts
