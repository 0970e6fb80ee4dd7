#include "platform/Settings.h"
#include "platform/AppInfo.h"
#include "platform/FileReplace.h"
#include "platform/TestAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

namespace {

QString fullKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// Changes the settings store's file, which is written through the one way a
// file is saved. The file is read whole first: one that cannot be read, or
// not to its end, is left as it is, as written back from less it would lose
// the rest. The store's own writer makes the new content in a private copy,
// which then takes the file's place.
void changeSettings(const std::function<void(QSettings&)>& change)
{
    const QString path = QSettings(appInfo().title, appInfo().title).fileName();
    QByteArray bytes;
    if (readWhole(path, bytes) == WholeRead::Unreadable)
        return;
    // The copy goes to a private folder in the temporary folder, or beside
    // the file where there is none.
    auto scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid() && QDir().mkpath(QFileInfo(path).absolutePath()))
        scratch = std::make_unique<QTemporaryDir>(QFileInfo(path).absolutePath() + QStringLiteral("/.settings-XXXXXX"));
    if (!scratch->isValid())
        return;
    const QString copy = scratch->filePath(QStringLiteral("settings.conf"));
    if (replaceFile(copy, bytes, {FileReplaceMode::CreateNew, 0600}))
        return;
    {
        QSettings s(copy, QSettings::IniFormat);
        change(s);
        s.sync();
        if (s.status() != QSettings::NoError)
            return;
    }
    QByteArray changed;
    if (readWhole(copy, changed) != WholeRead::Whole || changed == bytes)
        return;
    if (QDir().mkpath(QFileInfo(path).absolutePath()))
        (void)replaceFile(path, changed);
}

} // namespace

QString getSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(appInfo().title, appInfo().title);
    const QVariant v = s.value(fullKey(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

void saveSetting(const QString& section, const QString& key, const QString& value)
{
    changeSettings([&](QSettings& s) { s.setValue(fullKey(section, key), value); });
}

void deleteSetting(const QString& section, const QString& key)
{
    changeSettings([&](QSettings& s) { s.remove(key.isEmpty() ? section : fullKey(section, key)); });
}

} // namespace platform
