// Key files as the file-type keys write them: values escaped and read back,
// list values, and edits that keep whatever else the file holds.
#include "platform/KeyFile.h"

#include "testkit/QtTestKit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::filetypes::KeyFile;

namespace {

} // namespace

TEST(KeyFileValues, EscapedValuesReadBackAsWritten)
{
    const struct {
        const char* plain;
        const char* escaped;
    } cases[] = {
        {"Tarvoss", "Tarvoss"},
        {" leading blank", "\\sleading blank"},
        {"inner blank stays", "inner blank stays"},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines\tand\rreturn", "two\\nlines\\tand\\rreturn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(platform::filetypes::escapeValue(QString::fromLatin1(c.plain)), QString::fromLatin1(c.escaped));
        EXPECT_EQ(platform::filetypes::unescapeValue(QString::fromLatin1(c.escaped)), QString::fromLatin1(c.plain));
    }
    // An unknown escape and a lone backslash at the end stay as they are.
    EXPECT_EQ(platform::filetypes::unescapeValue(QStringLiteral("a\\qb\\")), QStringLiteral("a\\qb\\"));
}

TEST(KeyFileValues, ListItemsAreTrimmedAndKeepAnEscapedSemicolon)
{
    using platform::filetypes::splitList;
    EXPECT_EQ(splitList(QStringLiteral("a;b;")), QStringList({"a", "b"}));
    EXPECT_EQ(splitList(QStringLiteral(" a ; ;b")), QStringList({"a", "b"}));
    EXPECT_EQ(splitList(QStringLiteral("x\\;y;z")), QStringList({"x;y", "z"}));
    EXPECT_TRUE(splitList(QString()).isEmpty());
}

TEST(KeyFileEdits, KeysAreFoundInTheirGroupAndEditsKeepTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/mimeapps.list"));
    KeyFile kf;
    EXPECT_FALSE(kf.load(path));   // no file yet

    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(testkit::writeFileBytes(path, "# kept comment\r\n"
                "[Added Associations]\n"
                "text/plain=editor.desktop;\n"
                "\n"
                "[Default Applications]\n"
                "#application/x-tvq=commented.desktop\n"
                "application/x-met = Old.desktop;\n"
                "\n"));
    ASSERT_TRUE(kf.load(path));
    EXPECT_TRUE(kf.hasGroup(QStringLiteral("Default Applications")));
    EXPECT_FALSE(kf.hasGroup(QStringLiteral("Desktop Entry")));
    // Blanks around "=" are no part of the value; a comment is no key; a
    // key of another group is not this group's.
    EXPECT_EQ(kf.raw(QStringLiteral("Default Applications"), QStringLiteral("application/x-met")),
              QStringLiteral("Old.desktop;"));
    EXPECT_TRUE(kf.raw(QStringLiteral("Default Applications"), QStringLiteral("application/x-tvq")).isNull());
    EXPECT_TRUE(kf.raw(QStringLiteral("Default Applications"), QStringLiteral("text/plain")).isNull());

    kf.setRaw(QStringLiteral("Default Applications"), QStringLiteral("application/x-met"),
              QStringLiteral("Tarvoss.desktop;"));
    kf.setRaw(QStringLiteral("Default Applications"), QStringLiteral("application/x-tvq"),
              QStringLiteral("Tarvoss.desktop;"));
    kf.setRaw(QStringLiteral("Desktop Entry"), QStringLiteral("Type"), QStringLiteral("Application"));
    EXPECT_TRUE(kf.remove(QStringLiteral("Added Associations"), QStringLiteral("text/plain")));
    EXPECT_FALSE(kf.remove(QStringLiteral("Added Associations"), QStringLiteral("text/plain")));
    ASSERT_TRUE(kf.save(path));
    EXPECT_EQ(testkit::fileBytes(path), QByteArray("# kept comment\n"
                                        "[Added Associations]\n"
                                        "\n"
                                        "[Default Applications]\n"
                                        "#application/x-tvq=commented.desktop\n"
                                        "application/x-met=Tarvoss.desktop;\n"
                                        "application/x-tvq=Tarvoss.desktop;\n"
                                        "\n"
                                        "[Desktop Entry]\n"
                                        "Type=Application\n"));
}
