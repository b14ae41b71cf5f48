#pragma once

#include "ui/UiTexts.h"

#include <QString>

// The texts the app's start and its files show the broker.
namespace app::texts {

// The alerts' title and button, as everywhere in the app.
using ui::texts::notice;
using ui::texts::ok;

// The first line of each box that stops a start; the details (file, key, folder) follow.
inline QString configurationUnusable() { return QStringLiteral("配置有误，汀岚经纪人无法启动。"); }
inline QString dataFolderUnusable() { return QStringLiteral("数据文件夹无法使用，汀岚经纪人无法启动。"); }
inline QString alreadyRunning() { return QStringLiteral("汀岚经纪人已在运行，请使用已打开的窗口。"); }
inline QString runningOnAnotherMachine() { return QStringLiteral("汀岚经纪人正在另一台电脑上使用这个数据文件夹，请先在那台电脑上退出。"); }

// Said on the first screen when the settings file could not be read and was kept aside.
inline QString settingsUnreadable(const QString& keptAt)
{
    return QStringLiteral("设置文件无法读取，已按新安装启动，请重新登录并选择城市。原文件已保存为：\n") + keptAt;
}
// The same while the settings cannot be saved, said with why in the one alert: the file stays
// where it is, and the first save that can write keeps it aside, at that path, before anything
// replaces it. The cause: a data folder that takes no writes, or else a disk with no room left.
inline QString settingsUnreadableKeptLater(const QString& keptAt, bool folderNotWritable)
{
    return QStringLiteral("设置文件无法读取，已按新安装启动，请重新登录并选择城市。") +
           (folderNotWritable
                ? QStringLiteral("设置无法保存：数据文件夹不可写入。原文件暂留原处，数据文件夹可以写入后将保存为：\n")
                : QStringLiteral("设置无法保存，请检查磁盘空间。原文件暂留原处，空间恢复后将保存为：\n")) +
           keptAt;
}
// Said once while the settings cannot be saved: a disk with no room left (or a cause the system
// did not name)...
inline QString settingsNotSaved() { return QStringLiteral("设置无法保存，请检查磁盘空间。空间恢复后将自动保存。"); }
// ...or a data folder that takes no writes (a read-only mount, its permissions), named.
inline QString settingsNotSavedFolderNotWritable(const QString& folder)
{
    return QStringLiteral("设置无法保存：以下数据文件夹不可写入，可以写入后将自动保存。\n") + folder;
}

}  // namespace app::texts
