/*
 * Holds the property screens' wording as constant UTF-8 character pointers, grouped by screen,
 * which need no construction at start-up. A text becomes a QString only when used, through
 * screenText or QString::fromUtf8; decoding it as Latin-1 would garble the Chinese characters.
 */
#pragma once

#include <QString>

namespace property {
// One of the texts below as a screen shows it.
inline QString screenText(const char* text) { return QString::fromUtf8(text); }
}  // namespace property

// The property screens' own texts, byte for byte.
namespace property::texts {

inline constexpr const char* kWait = "请稍候...";
inline constexpr const char* kPrompt = "提示";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kNetworkError = "网络错误,请稍后重试";
// Suits textOr as the fallback for an empty text.
inline constexpr const char* kNone = "暂无";

// Home feed
inline constexpr const char* kFeedTitle = "汀岚";
inline constexpr const char* kFeedEmpty = "暂无楼盘信息";
inline constexpr const char* kFeedLoadMore = "加载更多,请稍候...";
// The full name with its final "市", the same spelling the fixed list in CitySelectVC uses.
inline constexpr const char* kDefaultCity = "成都市";
// The first two hints name the pull direction, down and then up; the release hint names none, so
// it fits both.
inline constexpr const char* kPull = "下拉可以刷新了";
inline constexpr const char* kPullUp = "上拉可以刷新了";
inline constexpr const char* kRelease = "松开马上刷新了";
inline constexpr const char* kRefreshing = "正在努力加载中...";
inline constexpr const char* kDataError = "数据错误!";
// Asks the user to refresh and retry. kRecommendedDataError has nearly the same name but asks to
// retry later, so the two are not interchangeable.
inline constexpr const char* kRecommendDataError = "数据有误,请刷新后重试!";
inline constexpr const char* kAddedToShop = "楼盘已添加到您的店铺!";
inline constexpr const char* kRemovedFromShop = "此楼盘已成功从您的店铺中移除!";
inline constexpr const char* kPriceUnfixed = "均价: 待定";

// City pickers
inline constexpr const char* kCityTitle = "选择城市";
inline constexpr const char* kLocating = "正在定位...";
inline constexpr const char* kLocateFailed = "定位失败";
inline constexpr const char* kLocatedCityHeader = "当前定位城市";
inline constexpr const char* kHotCities = "热门城市";
inline constexpr const char* kNoMatchingCity = "没有匹配城市";
inline constexpr const char* kSeeDetails = "点击查看详情";

// Building detail
inline constexpr const char* kDetailTitle = "楼盘详情";
// Differs from kWait by one character, "后" against "候".
inline constexpr const char* kDetailLoading = "请稍后...";
inline constexpr const char* kShareButton = "推盘";
inline constexpr const char* kRetry = "重新加载";
inline constexpr const char* kMyRecommended = "我已推荐的客户";
inline constexpr const char* kPhone = "电话";
// Ends in a full-width "！", while kDataError and others end in an ASCII "!"; a search or
// comparison must use the exact mark.
inline constexpr const char* kNoNews = "当前暂无楼盘动态！";
inline constexpr const char* kLatestNews = "最新动态";
inline constexpr const char* kMoreNews = "查看更多楼盘动态...";
inline constexpr const char* kNoHouseTypes = "暂时没有主力户型数据！";
inline constexpr const char* kNoLocation = "暂时不能获取楼盘地理位置！";
inline constexpr const char* kDriveRoute = "查看自驾线路";
inline constexpr const char* kHouseTypePage = "户型详情";
inline constexpr const char* kSurroundings = "地理周边";
inline constexpr const char* kRecommendedDataError = "数据有误,请稍后重试!";
inline constexpr const char* kNewsUnavailable = "动态详情获取失败,请刷新后重试!";
inline constexpr const char* kShareFailed = "分享失败,请稍后重试!";
inline constexpr const char* kChooseMap = "请选择导航地图";
// DialAlert passes this as the cancel button and kCall as the one after it.
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kCall = "呼叫";
inline constexpr const char* kRecommendButton = "立即推荐";
inline constexpr const char* kCarButton = "预约看房车";

}  // namespace property::texts
