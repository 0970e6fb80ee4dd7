// The settings store's file: written through the one way a file is saved,
// keeping the keys a change leaves alone, and never written back from less
// than all of it.
#include "platform/AppInfo.h"
#include "platform/Settings.h"
#include "platform/TestAccess.h"
#include "testkit/QtTestKit.h"
#include "testkit/UnreadableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

TEST(Settings, AFileThatCannotBeReadWholeIsLeftAsItWas)
{
    const platform::AppInfo saved = platform::appInfo();
    platform::AppInfo info = saved;
    info.title = QStringLiteral("SettingsTest");
    platform::setAppInfo(info);
    const QString path = QSettings(info.title, info.title).fileName();
    QFile::remove(path);
    platform::saveSetting(QStringLiteral("Kept"), QStringLiteral("Key"), QStringLiteral("the user's"));
    platform::saveSetting(QStringLiteral("Kept"), QStringLiteral("Other"), QStringLiteral("also"));
    const QByteArray before = testkit::fileBytes(path);
    ASSERT_TRUE(before.contains("the user's")) << before.toStdString();

    for (const auto how : {testkit::Unreadable::ReadFails, testkit::Unreadable::WriteOnly}) {
        SCOPED_TRACE(testkit::unreadableText(how));
        testkit::whileUnreadable(path, how, [] {
            platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1000"));
            platform::deleteSetting(QStringLiteral("Kept"), QStringLiteral("Other"));
        });
        EXPECT_EQ(testkit::fileBytes(path), before);
        EXPECT_EQ(testkit::namesInFolder(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
    }

    // Read whole, the file takes the change and keeps the rest.
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1000"));
    platform::deleteSetting(QStringLiteral("Kept"), QStringLiteral("Other"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QStringLiteral("1000"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Kept"), QStringLiteral("Key")), QStringLiteral("the user's"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Kept"), QStringLiteral("Other"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    // Each save is read back at once, also one of the same length made in
    // the same moment as the one before.
    for (int i = 0; i < 10; ++i) {
        platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QString::number(i));
        EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QString::number(i));
    }
    QFile::remove(path);
    platform::setAppInfo(saved);
}
