// Key files as the file-type keys write them: values escaped and read back,
// list values, and edits that keep whatever else the file holds.
#include "platform/KeyFile.h"

#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::filetypes::KeyFile;


// Each case is checked both ways. escapeValue writes a leading blank as \s but leaves inner blanks
// alone, doubles a backslash, and writes newline, tab and carriage return as \n, \t and \r.
// unescapeValue undoes each of these.
TEST(KeyFileValues, EscapedValuesReadBackAsWritten)
{
    // Both columns are C literals, so "\\s" in the source is the two characters backslash and s.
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
        // A failing check then names the plain value of the case it belongs to.
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(platform::filetypes::escapeValue(QString::fromLatin1(c.plain)), QString::fromLatin1(c.escaped));
        EXPECT_EQ(platform::filetypes::unescapeValue(QString::fromLatin1(c.escaped)), QString::fromLatin1(c.plain));
    }
    // An unknown escape and a lone backslash at the end stay as they are.
    EXPECT_EQ(platform::filetypes::unescapeValue(QStringLiteral("a\\qb\\")), QStringLiteral("a\\qb\\"));
}

// A trailing ";" gives no empty last item. An item that is empty after trimming is dropped, so " a
// ; ;b" gives just a and b.
TEST(KeyFileValues, ListItemsAreTrimmedAndKeepAnEscapedSemicolon)
{
    using platform::filetypes::splitList;
    EXPECT_EQ(splitList(QStringLiteral("a;b;")), QStringList({"a", "b"}));
    EXPECT_EQ(splitList(QStringLiteral(" a ; ;b")), QStringList({"a", "b"}));
    // In the source this is x\;y, whose escaped semicolon stays inside the item as "x;y". A null
    // string gives an empty list.
    EXPECT_EQ(splitList(QStringLiteral("x\\;y;z")), QStringList({"x;y", "z"}));
    EXPECT_TRUE(splitList(QString()).isEmpty());
}

TEST(KeyFileEdits, KeysAreFoundInTheirGroupAndEditsKeepTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/mimeapps.list"));
    KeyFile kf;
    // Here load fails, because neither the file nor its sub folder exists yet.
    EXPECT_FALSE(kf.load(path));   // no file yet

    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    // The first line ends in CR LF and the rest in LF. A commented key and blanks around "=" are
    // part of the setup.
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

    // An existing key is rewritten in place, and the blanks around its "=" are dropped.
    kf.setRaw(QStringLiteral("Default Applications"), QStringLiteral("application/x-met"),
              QStringLiteral("Tarvoss.desktop;"));
    // The commented line does not count as this key, so a new line is added after the group's last
    // key, before its blank line.
    kf.setRaw(QStringLiteral("Default Applications"), QStringLiteral("application/x-tvq"),
              QStringLiteral("Tarvoss.desktop;"));
    // A group that is not there is appended at the end of the file, with its header and the key.
    kf.setRaw(QStringLiteral("Desktop Entry"), QStringLiteral("Type"), QStringLiteral("Application"));
    // remove is true only while the key exists. The group header stays even when the group is left
    // empty.
    EXPECT_TRUE(kf.remove(QStringLiteral("Added Associations"), QStringLiteral("text/plain")));
    EXPECT_FALSE(kf.remove(QStringLiteral("Added Associations"), QStringLiteral("text/plain")));
    ASSERT_TRUE(kf.save(path));
    EXPECT_EQ(testkit::fileBytes(path), QByteArray("# kept comment\r\n"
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

TEST(KeyFileEdits, LinesAnEditDoesNotSetAreWrittenBackByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimeapps.list"));
    // Another program's lines in Latin-1 and with CR LF, blank lines, and a
    // last line without a line end.
    ASSERT_TRUE(testkit::writeFileBytes(path, "# Liste f\xfcr Programme\r\n"
                "[Default Applications]\r\n"
                "text/plain=caf\xe9.desktop;\r\n"
                "image/png=Viewer.desktop;\r\n"
                "\r\n"
                "[Added Associations]\n"
                "text/html=gr\xfcn.desktop;\n"
                "\n"
                "\n"
                "[Removed Associations]\n"
                "video/mp4=\xff\xfe.desktop;"));
    KeyFile kf;
    ASSERT_TRUE(kf.load(path));
    const QString group = QStringLiteral("Default Applications");
    // The Latin-1 byte is not valid UTF-8, so raw gives U+FFFD in its place.
    const QString latin1 = kf.raw(group, QStringLiteral("text/plain"));
    EXPECT_EQ(latin1, QStringLiteral("caf\uFFFD.desktop;"));
    // Its own value set back, as a caller that sets what it found does,
    // changes nothing.
    kf.setRaw(group, QStringLiteral("text/plain"), latin1);
    // Lines added to this group take its CR LF line end.
    kf.setRaw(group, QStringLiteral("image/png"), QStringLiteral("Tarvoss.desktop;"));
    kf.setRaw(group, QStringLiteral("application/x-tvq"), QStringLiteral("Tarvoss.desktop;"));
    // A new value is written as UTF-8, so ä becomes two bytes. The last line had no line end, so
    // it gains "\n" before the appended key.
    kf.setRaw(QStringLiteral("Removed Associations"), QStringLiteral("application/x-met"),
              QStringLiteral("Morv\u00e4ne.desktop;"));
    ASSERT_TRUE(kf.save(path));
    EXPECT_EQ(testkit::fileBytes(path), QByteArray("# Liste f\xfcr Programme\r\n"
                                        "[Default Applications]\r\n"
                                        "text/plain=caf\xe9.desktop;\r\n"
                                        "image/png=Tarvoss.desktop;\r\n"
                                        "application/x-tvq=Tarvoss.desktop;\r\n"
                                        "\r\n"
                                        "[Added Associations]\n"
                                        "text/html=gr\xfcn.desktop;\n"
                                        "\n"
                                        "\n"
                                        "[Removed Associations]\n"
                                        "video/mp4=\xff\xfe.desktop;\n"
                                        "application/x-met=Morv\xc3\xa4ne.desktop;\n"));

    // Without an edit, the file goes back as it came, also with a group
    // removed from its middle.
    ASSERT_TRUE(testkit::writeFileBytes(path, "[A]\r\nk=\xe9\r\n\r\n[B]\nx=1\n\n[C]\ny=\xfc"));
    ASSERT_TRUE(kf.load(path));
    // bytes() gives what save would write, so with no edit it equals the file.
    EXPECT_EQ(kf.bytes(), testkit::fileBytes(path));
    // removeGroup drops the header, the group's keys and its blank line. It is true only the first
    // time.
    EXPECT_TRUE(kf.removeGroup(QStringLiteral("B")));
    EXPECT_FALSE(kf.removeGroup(QStringLiteral("B")));
    EXPECT_EQ(kf.bytes(), QByteArray("[A]\r\nk=\xe9\r\n\r\n[C]\ny=\xfc"));
}

TEST(KeyFileEdits, AFileWhoseReadFailsPartWayIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimeapps.list"));
    // With 3000 lines, the file comes to about 130 KB, so it is read in more than one call.
    QByteArray big("[Default Applications]\n");
    for (int i = 0; i < 3000; ++i)
        big += "application/x-type" + QByteArray::number(i) + "=Program" + QByteArray::number(i) + ".desktop;\n";
    ASSERT_TRUE(testkit::writeFileBytes(path, big));

    // The second read fails, after the first has given part of the file.
    testkit::FaultPlan plan;
    // The plan is limited to reads of files under the temporary folder, and the second read fails
    // with EIO.
    plan.under = dir.path().toStdString();
    plan.calls = testkit::FaultRead;
    plan.failAt = 2;
    plan.error = EIO;
    {
        testkit::FaultInjection faults(plan);
        // As the file-type keys edit it: written back only unless unreadable.
        KeyFile kf;
        // Only a file that is not Unreadable is edited and saved. Without this guard, a half-read
        // file would be saved over the full one.
        if (kf.read(path) != KeyFile::Read::Unreadable) {
            kf.setRaw(QStringLiteral("Default Applications"), QStringLiteral("application/x-tvq"),
                      QStringLiteral("Tarvoss.desktop;"));
            EXPECT_TRUE(kf.save(path));
        }
        // This proves the fault happened, so an unchanged file is not a pass by luck.
        EXPECT_TRUE(faults.fired());
    }
    // The file keeps its full content, and no other file is left beside it in the folder.
    EXPECT_EQ(testkit::fileBytes(path), big);
    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("mimeapps.list")});
}
