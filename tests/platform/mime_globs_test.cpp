// The globs of shared-mime-info: read from a compiled globs2 file and from
// package files, and matched against file names.
#include "platform/MimeGlobs.h"

#include <QDir>
#include "testkit/QtTestKit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::filetypes::Glob;
using platform::filetypes::globMatches;

namespace {

// Each glob becomes "weight type pattern", with " cs" added when it is case-sensitive, and the
// globs are joined by '|'. A whole list then compares as one string, order included; weight 60,
// type application/x-tvq and pattern *.tvq give "60 application/x-tvq *.tvq".
QString describe(const QList<Glob>& globs)
{
    QStringList out;
    for (const Glob& g : globs)
        out << QStringLiteral("%1 %2 %3%4").arg(g.weight).arg(g.type, g.pattern, g.caseSensitive ? " cs" : "");
    return out.join(QLatin1Char('|'));
}

} // namespace

// A pattern must cover the whole name, so "*.tvq" fails "study.tvq.bak" and "Makefile" fails
// "Makefile.am". Case is ignored unless caseSensitive is set, "[ch]" stands for exactly one
// character of the set, and "?" for exactly one character of any kind.
TEST(MimeGlobs, MatchesTheWholeNameByEndingNameOrWildcards)
{
    const struct {
        const char* pattern;
        bool caseSensitive;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.tvq", false, "study.tvq", true},
        {"*.tvq", false, "STUDY.TVQ", true},
        {"*.tvq", true, "STUDY.TVQ", false},
        {"*.tvq", false, ".tvq", true},   // "*" matches nothing too
        {"*.tvq", false, "study.tvq.bak", false},
        {"Makefile", false, "makefile", true},
        {"Makefile", true, "makefile", false},
        {"Makefile", false, "Makefile.am", false},
        {"*.[ch]", false, "main.c", true},
        {"*.[ch]", false, "main.cc", false},
        {"README*", false, "readme.txt", true},
        {"?.met", false, "a.met", true},
        {"?.met", false, "ab.met", false},
    };
    for (const auto& c : cases) {
        // Labels any failure with the pattern and name of the case that produced it.
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        // Only the pattern and the case flag are set; the weight and type keep their defaults, and
        // no expectation depends on them.
        Glob g;
        g.pattern = QString::fromLatin1(c.pattern);
        g.caseSensitive = c.caseSensitive;
        EXPECT_EQ(globMatches(g, QString::fromLatin1(c.name)), c.matches);
    }
}

TEST(MimeGlobs, CompiledGlobsAndPackagesAreRead)
{
    QTemporaryDir dir;
    const QString globs2 = dir.filePath(QStringLiteral("globs2"));
    // Each line is weight:type:pattern with an optional flags field. The comment, the blank line
    // and "broken line" must yield no glob, "cs" among comma-separated flags marks case
    // sensitivity, and an empty trailing flags field is the same as none.
    ASSERT_TRUE(testkit::writeFileBytes(globs2, "# comment\n"
                  "60:application/x-tvq:*.tvq\n"
                  "\n"
                  "50:text/x-makefile:Makefile:cs,other\n"
                  "broken line\n"
                  "40:application/x-met:*.met:\n"));
    EXPECT_EQ(describe(platform::filetypes::readGlobs2(globs2)),
              QStringLiteral("60 application/x-tvq *.tvq|50 text/x-makefile Makefile cs|40 application/x-met *.met"));
    // A globs2 file that does not exist gives an empty list, not an error.
    EXPECT_TRUE(platform::filetypes::readGlobs2(dir.filePath(QStringLiteral("missing"))).isEmpty());

    const QString packages = dir.filePath(QStringLiteral("packages"));
    ASSERT_TRUE(QDir().mkpath(packages));
    // b.xml is written before a.xml, yet a.xml's glob comes first in the result. A glob with no
    // weight attribute reads with weight 50.
    ASSERT_TRUE(testkit::writeFileBytes(packages + QStringLiteral("/b.xml"),
          "<?xml version=\"1.0\"?>\n"
          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
          "  <mime-type type=\"application/x-qln\"><glob pattern=\"*.qln\" weight=\"80\" case-sensitive=\"true\"/>"
          "<glob pattern=\"\"/></mime-type>\n"
          "</mime-info>\n"));
    ASSERT_TRUE(testkit::writeFileBytes(packages + QStringLiteral("/a.xml"),
          "<?xml version=\"1.0\"?>\n"
          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
          "  <mime-type type=\"application/x-mrv\"><comment>MRV file</comment><glob pattern=\"*.mrv\"/></mime-type>\n"
          "</mime-info>\n"));
    // A file that does not end in .xml is skipped, even though it holds a glob element.
    ASSERT_TRUE(testkit::writeFileBytes(packages + QStringLiteral("/notes.txt"), "<glob pattern=\"*.txt\"/>"));
    // File by file in the order of their names; an empty pattern is none.
    EXPECT_EQ(describe(platform::filetypes::readPackages(packages)),
              QStringLiteral("50 application/x-mrv *.mrv|80 application/x-qln *.qln cs"));
}
