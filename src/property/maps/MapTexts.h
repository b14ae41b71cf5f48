/*
 * Holds the Chinese wording of the map alerts, the surroundings screen and its searches as inline
 * functions, so that several sources can include the header without duplicate definitions.
 */
#pragma once

#include <QString>

namespace property::maps {

// The texts of the location, map and navigation screens.
namespace texts {
inline QString baiduMissing() { return QStringLiteral("您未安装\"百度地图\"App，请先下载安装"); }
inline QString amapMissing() { return QStringLiteral("您未安装\"高德地图\"App，请先下载安装"); }
inline QString alertTitle() { return QStringLiteral("提示"); }
inline QString ok() { return QStringLiteral("确定"); }
inline QString cancel() { return QStringLiteral("取消"); }
inline QString myLocation() { return QStringLiteral("我的位置"); }
inline QString surroundTitle() { return QStringLiteral("地理周边"); }
inline QString noSurroundings() { return QStringLiteral("未找到周边信息"); }
inline QString subwayKeyword() { return QStringLiteral("地铁"); }
// `SurroundInfoViewController` writes this and the next text to the log, not to the screen.
inline QString searchSent() { return QStringLiteral("本地云检索发送成功"); }
inline QString searchRefused() { return QStringLiteral("本地云检索发送失败"); }
}  // namespace texts

}  // namespace property::maps
