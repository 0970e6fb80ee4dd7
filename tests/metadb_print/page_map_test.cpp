// Cutting a grid into column pages and row pages.
#include "metadb/PrintDG.h"
#include "platform/Errors.h"
#include "testkit/QtTestKit.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <gtest/gtest.h>

using metadb::PrintDG::computePageMap;
using metadb::PrintDG::PageMap;
using metadb::PrintDG::PageMapInput;
using metadb::PrintDG::printArea;

namespace {

// The column pages of a map as "first-last" joined by commas, and its row pages.
QString columnPages(const PageMap& m)
{
    QStringList out;
    // Only row page 1 of each column page is read; the loop near the end of the test checks that
    // every other row page has the same columns. For example, widths {2000, 3001, 1000} on a width
    // of 5000 give "1-1,2-3": 2000 + 3001 is over 5000.
    for (int c = 1; c <= m.columnPages; ++c)
        out << QStringLiteral("%1-%2").arg(m.at(c, 1).FirstCol).arg(m.at(c, 1).LastCol);
    return out.join(',');
}

// Only column page 1 is read. With a heading of 250 on a height of 1000, records of 251 give
// "1-2,3-4": 250 + 3 × 251 is 1003, so the third record starts a page that repeats the heading.
QString rowPages(const PageMap& m)
{
    QStringList out;
    for (int r = 1; r <= m.rowPages; ++r)
        out << QStringLiteral("%1-%2").arg(m.at(1, r).FirstRow).arg(m.at(1, r).LastRow);
    return out.join(',');
}

// The input of computePageMap and the map it must give. The strings use the columnPages and
// rowPages form, where an empty range reads "1-0". narrowed holds zero-based column indices.
struct MapCase {
    const char* name;
    std::vector<double> widths;
    double rowHeight;
    int records;
    bool header;
    double headingHeight;
    int width;
    int height;
    const char* columns;            // expected column pages
    const char* rows;               // expected row pages
    std::vector<int> narrowed;      // columns narrowed to width - 1
    bool rowNarrowed;
};

// One column must be narrower than the page, while a page's columns may fill it exactly: {5000} on
// 5000 is narrowed to 4999, but {4999, 1} shares one page. A heading of 600 with a record of 500
// is 1100, over 1000; the record still gets a page of its own and is not narrowed.
const MapCase kCases[] = {
    {"everything on one page", {1000, 1000}, 200, 3, true, 200, 5000, 1000, "1-2", "1-3", {}, false},
    {"column filling the width exactly stays", {2000, 3000, 1000}, 200, 1, true, 200, 5000, 1000, "1-2,3-3", "1-1",
     {}, false},
    {"column one twip over moves on", {2000, 3001, 1000}, 200, 1, true, 200, 5000, 1000, "1-1,2-3", "1-1", {}, false},
    {"width less one twip and one twip fill the page", {4999, 1}, 200, 1, true, 200, 5000, 1000, "1-2", "1-1", {},
     false},
    {"row filling the height exactly stays", {1000}, 250, 4, true, 250, 5000, 1000, "1-1", "1-3,4-4", {}, false},
    {"row one twip over moves on", {1000}, 251, 4, true, 250, 5000, 1000, "1-1", "1-2,3-4", {}, false},
    {"without header the rows start at the top", {1000}, 250, 5, false, 250, 5000, 1000, "1-1", "1-4,5-5", {}, false},
    {"over-wide column narrowed, on a page of its own", {1000, 6000, 1000}, 200, 1, true, 200, 5000, 1000,
     "1-1,2-2,3-3", "1-1", {1}, false},
    {"column exactly as wide as the page narrowed", {5000}, 200, 1, true, 200, 5000, 1000, "1-1", "1-1", {0}, false},
    {"row as high as the page narrowed", {1000}, 1000, 3, false, 200, 5000, 1000, "1-1", "1-1,2-2,3-3", {}, true},
    {"record too high to share with the heading gets a page", {1000}, 500, 2, true, 600, 5000, 1000, "1-1",
     "1-1,2-2", {}, false},
    {"two column pages by three row pages", {3000, 3000, 3000}, 300, 9, true, 100, 6000, 1000, "1-2,3-3",
     "1-3,4-6,7-9", {}, false},
    {"no records: one page of headings", {1000, 1000}, 200, 0, true, 200, 5000, 1000, "1-2", "1-0", {}, false},
    {"no columns", {}, 200, 2, true, 200, 5000, 1000, "1-0", "1-2", {}, false},
};

// A case as its table row reads, in a failure's message.
void PrintTo(const MapCase& c, std::ostream* os)
{
    *os << '"' << c.name << "\": widths {";
    for (std::size_t i = 0; i < c.widths.size(); ++i)
        *os << (i ? ", " : "") << c.widths[i];
    *os << "}, row height " << c.rowHeight << ", " << c.records << " records, "
        << (c.header ? "with" : "without") << " header of " << c.headingHeight << ", page " << c.width << " x "
        << c.height << "; expected columns " << c.columns << ", rows " << c.rows;
}

class PageMapCases : public ::testing::TestWithParam<MapCase> {};

TEST_P(PageMapCases, CutsAsExpected)
{
    const MapCase& c = GetParam();
    PageMapInput in;
    in.columnWidths = c.widths;
    in.rowHeight = c.rowHeight;
    in.recordCount = c.records;
    in.header = c.header;
    in.headingHeight = c.headingHeight;
    in.width = c.width;
    in.height = c.height;
    const PageMap m = computePageMap(in);
    EXPECT_EQ(columnPages(m), QString::fromLatin1(c.columns));
    EXPECT_EQ(rowPages(m), QString::fromLatin1(c.rows));
    // The whole vector is compared, so the order of the indices matters as well as which columns
    // they name.
    EXPECT_EQ(m.narrowedColumns, c.narrowed);
    for (int i : c.narrowed)
        EXPECT_EQ(m.columnWidths[std::size_t(i)], c.width - 1);
    EXPECT_EQ(m.rowHeightNarrowed, c.rowNarrowed);
    // A narrowed row height comes back as the page height less one, like a narrowed column;
    // otherwise it comes back as given.
    EXPECT_EQ(m.rowHeight, c.rowNarrowed ? c.height - 1 : c.rowHeight);
    // Every column page has every row page, with its own columns.
    ASSERT_EQ(m.ranges.size(), std::size_t(m.columnPages * m.rowPages));
    // The ranges form a full grid, read through at(column page, row page), both counted from 1.
    for (int col = 1; col <= m.columnPages; ++col)
        for (int r = 1; r <= m.rowPages; ++r) {
            EXPECT_EQ(m.at(col, r).FirstCol, m.at(col, 1).FirstCol);
            EXPECT_EQ(m.at(col, r).LastCol, m.at(col, 1).LastCol);
            EXPECT_EQ(m.at(col, r).FirstRow, m.at(1, r).FirstRow);
            EXPECT_EQ(m.at(col, r).LastRow, m.at(1, r).LastRow);
        }
}

INSTANTIATE_TEST_SUITE_P(PrintDG, PageMapCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MapCase>& info) {
                             // Characters other than letters and digits become '_', so that each
                             // case name can serve as a test name.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Returns the number of the RuntimeError that computePageMap throws, or 0 when it returns.
// Exceptions of other types propagate.
int errorNumberOf(const PageMapInput& in)
{
    try {
        computePageMap(in);
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(PageMapLimits, SixteenColumnPagesAndNoMore)
{
    PageMapInput in;
    in.rowHeight = 200;
    in.recordCount = 1;
    in.headingHeight = 200;
    in.width = 5000;
    in.height = 1000;
    // Two columns of 3000 make 6000, which is over 5000, so each column takes a page: 16 pages. A
    // 17th column gives error number 9.
    in.columnWidths.assign(16, 3000.0);
    EXPECT_EQ(computePageMap(in).columnPages, 16);
    in.columnWidths.assign(17, 3000.0);
    EXPECT_EQ(errorNumberOf(in), 9);
}

TEST(PageMapLimits, SixteenBitCountsOverflow)
{
    PageMapInput in;
    in.columnWidths = {1000};
    in.rowHeight = 10;
    in.header = false;
    in.width = 5000;
    in.height = 32767;
    // 32767 records is the largest count accepted. With no header, 3276 rows of 10 fit on each
    // page of 32767.
    in.recordCount = 32767;
    EXPECT_EQ(errorNumberOf(in), 0);
    in.recordCount = 32768;
    EXPECT_EQ(errorNumberOf(in), platform::ErrOverflow);

    // 16 column pages by 2048 row pages are 32768 pages.
    in.columnWidths.assign(16, 3000.0);
    // A row height equal to the page height is narrowed to 999, so each record takes a row page of
    // its own. That makes 2047 row pages by 16 column pages, 32752 pages in all, while 2048 row
    // pages overflow.
    in.rowHeight = 1000;
    in.height = 1000;
    in.recordCount = 2047;
    EXPECT_EQ(computePageMap(in).rowPages, 2047);
    in.recordCount = 2048;
    EXPECT_EQ(errorNumberOf(in), platform::ErrOverflow);
}

TEST(PageMapLimits, NoRoomBetweenTheMarginsIsAnError)
{
    PageMapInput in;
    in.columnWidths = {1000};
    in.rowHeight = 200;
    in.recordCount = 1;
    // Both a zero width and a negative height are refused as invalid calls.
    in.width = 0;
    in.height = 1000;
    EXPECT_EQ(errorNumberOf(in), platform::ErrInvalidCall);
    in.width = 1000;
    in.height = -5;
    EXPECT_EQ(errorNumberOf(in), platform::ErrInvalidCall);
}

TEST(PrintArea, MarginsInInchesRoundHalfToEven)
{
    // 0.75 inch is 1080 twips; 11905.5 - 1080 = 10825.5 goes to the even 10826.
    auto a = printArea(11905.5, 16837.5, {0.75, 0.75, 0.75, 0.75});
    // The bottom is 16837.5 - 1080 = 15757.5, which rounds to the even 15758. The width and height
    // are measured between the rounded edges: 10826 - 1080 and 15758 - 1080.
    EXPECT_EQ(a.top, 1080);
    EXPECT_EQ(a.left, 1080);
    EXPECT_EQ(a.right, 10826);
    EXPECT_EQ(a.bottom, 15758);
    EXPECT_EQ(a.width, 9746);
    EXPECT_EQ(a.height, 14678);
    // Halves go to the even neighbour, down as well as up.
    a = printArea(10000.5, 10001.5, {0, 0, 0, 3});
    // The fourth margin is the right one: 3 inches is 4320 twips, and 5680.5 rounds down to 5680.
    // The bottom, with no margin, is 10001.5, which rounds up to 10002.
    EXPECT_EQ(a.bottom, 10002);
    EXPECT_EQ(a.right, 5680);   // 10000.5 - 4320

    // A page of 32768 or 40000 twips in either direction throws.
    EXPECT_THROW(printArea(32768, 10000, {}), platform::RuntimeError);
    EXPECT_THROW(printArea(10000, 40000, {}), platform::RuntimeError);
}

} // namespace
