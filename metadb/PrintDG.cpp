/*
 * Prints a grid of records over several pages, measured in whole twips. PrintDataGrid sets the
 * orientation and reads the printable area from the surface. computePageMap then cuts the columns
 * into column pages and the records into row pages, and any narrowed sizes are written back into
 * the grid. GridPrint walks the map and draws headings, cells, caption and footer through
 * PrintCell and the Surface calls, which PrinterSurface turns into device units on a QPrinter. Any
 * failure aborts the document, restores the orientation and is raised again.
 */
#include "metadb/PrintDG.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Recordset.h"
#include "shell/Twips.h"

#include <QAbstractItemModel>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPageLayout>
#include <QPen>
#include <QPrinter>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace metadb::PrintDG {

namespace {

constexpr int kTwipsPerInch = 1440;
using shell::TwipsPerPixel;
// The caption's top edge sits 100 twips down from the top of the printable area on every page,
// whatever the top margin.
constexpr double kCaptionTop = 100;
const QColor kShade(0xE0, 0xE0, 0xE0);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// A whole number held in 16 bits (Overflow beyond).
std::int16_t to16(long long v)
{
    if (v < -32768 || v > 32767)
        throw platform::errOverflow();
    return static_cast<std::int16_t>(v);
}

// The whole part of a length (its fraction dropped).
std::int16_t whole(double v)
{
    // NaN has no whole part, so it is an invalid call. Infinities and huge values are clamped to
    // ±1e9 first, so the conversion to long long stays defined and to16 reports them as Overflow.
    if (std::isnan(v))
        throw platform::errInvalidCall();
    return to16(static_cast<long long>(std::max(-1e9, std::min(1e9, std::trunc(v)))));
}

// Raised once a 17th column page would be needed; exactly 16 pages still print.
platform::RuntimeError tooManyColumnPages()
{
    return {9, QStringLiteral("The grid needs more than %1 pages across. Narrow some of its columns or make the "
                              "left and right margins smaller.")
                   .arg(kMaxColumnPages)};
}

platform::RuntimeError noRoomOnPage()
{
    return {platform::ErrInvalidCall, QStringLiteral("The margins leave no room to print on the page.")};
}

struct Span {
    int first;
    int last;
};

// Where a text starts so that it stands centred across the page.
double centredLeft(const Surface& surface, const QString& text)
{
    // Both widths are rounded before halving, and the half is truncated. A page of 12240 twips and
    // a text of 1001.4 give 1001, then 11239 / 2 = 5619.5, so the text starts at 5619.
    const double textWidth = std::nearbyint(surface.textWidth(text));
    return std::trunc(std::nearbyint(surface.pageWidth() - textWidth) / 2.0);
}

// One print of a grid: the page map, the counters and the pages.
class GridPrint {
public:
    GridPrint(Surface& surface, const GridInfo& grid, platform::Recordset& recordset, const Options& options)
        : s_(surface), grid_(grid), rs_(recordset), o_(options)
    {
    }

    // Pages follow the map's order: all row pages of column page 1, then those of column page 2,
    // so the numbering counts down before it moves across.
    void run(const PageMap& map)
    {
        // Computed before the first page because every footer shows it; more than 32767 pages is
        // an Overflow.
        TotalPages = to16(static_cast<long long>(map.columnPages) * map.rowPages);
        const std::int16_t left = whole(o_.margins.left * kTwipsPerInch);
        const std::int16_t top = whole(o_.margins.top * kTwipsPerInch);
        const double hh = headingHeight(grid_);

        s_.beginDocument();
        for (int c = 1; c <= map.columnPages; ++c) {
            for (int r = 1; r <= map.rowPages; ++r) {
                const PageRange& range = map.at(c, r);
                std::int16_t rowsTop = top;
                if (o_.header) {
                    useFont(grid_.headingFont);
                    PrintHeaderRow(range, left, top);
                    useFont(grid_.font);
                    // Records start below the heading row; without a header they start at the top
                    // margin itself.
                    rowsTop = platform::cint(top + hh);
                } else {
                    useFont(grid_.font);
                }
                PrintDataRows(range, left, rowsTop);
                if (o_.caption)
                    s_.printText(centredLeft(s_, grid_.caption), kCaptionTop, grid_.caption);
                // PrintDataRows has just advanced CurrentPage, so this page's number is already
                // counted.
                const QString footer = QStringLiteral("Page %1 of %2").arg(CurrentPage).arg(TotalPages);
                s_.printText(centredLeft(s_, footer), s_.pageHeight() - o_.margins.bottom * kTwipsPerInch, footer);
                // Breaks go only between pages, so endDocument closes the last page and no blank
                // page follows it.
                if (c < map.columnPages || r < map.rowPages)
                    s_.newPage();
            }
        }
        s_.endDocument();
    }

    // 20 twips to the point for each heading line, so a 10-point heading of one line is 200 twips
    // high.
    static double headingHeight(const GridInfo& grid) { return grid.headingFont.points * 20 * grid.headLines; }

private:
    void useFont(const GridFont& f) { s_.setFont(f.name, f.points, f.bold); }

    void PrintHeaderRow(const PageRange& range, std::int16_t left, std::int16_t top)
    {
        const std::int16_t height = platform::cint(headingHeight(grid_));
        // x is summed in long long and checked by to16 for each cell, so a row running past 32767
        // twips raises Overflow instead of wrapping.
        long long x = left;
        for (int col = range.FirstCol; col <= range.LastCol; ++col) {
            const std::int16_t width = whole(grid_.columnWidths[std::size_t(col - 1)]);
            // value() gives an empty caption when there are fewer captions than columns; heading
            // cells are the shaded ones.
            PrintCell(s_, to16(x), top, width, height, grid_.columnCaptions.value(col - 1), o_.gridLines, true);
            x += width;
        }
    }

    void PrintDataRows(const PageRange& range, std::int16_t left, std::int16_t top)
    {
        // Counted even on a page without records, so the footers stay in step with TotalPages.
        CurrentPage = to16(CurrentPage + 1);
        // The recordset is repositioned for every page because each column page revisits the same
        // records. A row page starting at record 4 moves 3 past the first.
        rs_.moveFirst();
        if (range.FirstRow != 1)
            rs_.move(range.FirstRow - 1);
        // With no records (the map's range is then 1 to 0) the page gets only its heading and
        // footer.
        if (rs_.eof())
            return;
        const std::int16_t height = whole(grid_.rowHeight);
        long long y = top;
        // Stops at the range's end or the recordset's end, whichever comes first.
        for (int row = range.FirstRow; row <= range.LastRow && !rs_.eof(); ++row) {
            long long x = left;
            for (int col = range.FirstCol; col <= range.LastCol; ++col) {
                const std::int16_t width = whole(grid_.columnWidths[std::size_t(col - 1)]);
                // Column n of the grid is field n-1 of the record; PrintDataGrid checks beforehand
                // that there are enough fields.
                PrintCell(s_, to16(x), to16(y), width, height, cellText(rs_.value(col - 1)), o_.gridLines,
                          false);
                x += width;
            }
            y += height;
            rs_.moveNext();
        }
    }

    Surface& s_;
    const GridInfo& grid_;
    platform::Recordset& rs_;
    const Options& o_;
    std::int16_t CurrentPage = 0;
    std::int16_t TotalPages = 0;
};

} // namespace

const PageRange& PageMap::at(int columnPage, int rowPage) const
{
    // The index runs column page by column page: with 3 row pages, entry (2, 1) is at 3. A pair
    // outside the map makes at() throw std::out_of_range.
    return ranges.at(std::size_t((columnPage - 1) * rowPages + (rowPage - 1)));
}

PageMap computePageMap(const PageMapInput& in)
{
    // Record numbers are held in 16 bits in PageRange.
    if (in.recordCount < 0 || in.recordCount > 32767)
        throw platform::errOverflow();
    if (in.width <= 0 || in.height <= 0)
        throw noRoomOnPage();
    if (in.columnWidths.size() > 32767)
        throw platform::errOverflow();

    PageMap map;
    map.columnWidths = in.columnWidths;
    map.rowHeight = in.rowHeight;

    // Column pass: a column goes onto the page when it still fits there
    // (exactly filling it included), else it starts the next one.
    std::vector<Span> columns;
    const int nColumns = int(in.columnWidths.size());
    double s = 0;
    int first = 1;
    for (int i = 0; i < nColumns; ++i) {
        double& w = map.columnWidths[std::size_t(i)];
        if (w >= in.width) {
            w = in.width - 1;
            map.narrowedColumns.push_back(i);
        }
        // When this column no longer fits, the current span closes at the previous column; i
        // counts from 0, so i is that column's number from 1. Example: width 10000 and widths
        // 4000, 5000, 3000 give running sums 4000 and 9000, then 12000 overflows, so the spans are
        // 1-2 and 3-3. Every width is now below the printable width, so the first column never
        // closes an empty span.
        if (w + s > in.width) {
            columns.push_back({first, i});
            if (int(columns.size()) >= kMaxColumnPages)
                throw tooManyColumnPages();
            first = i + 1;
            s = w;
        } else {
            s += w;
        }
    }
    // The last span always closes here; with no columns it is 1-0, a single column page without
    // columns.
    columns.push_back({first, nColumns});

    // Row pass: the same going down, below the heading row when it is
    // printed. A page always takes at least one record, so that a record
    // that cannot share a page with the heading row still gets one and no
    // page stays empty.
    if (map.rowHeight >= in.height) {
        map.rowHeight = in.height - 1;
        map.rowHeightNarrowed = true;
    }
    const double base = in.header ? in.headingHeight : 0;
    std::vector<Span> rows;
    double h = base;
    first = 1;
    for (int rec = 1; rec <= in.recordCount; ++rec) {
        // The test rec > first puts at least one record on each page. Example: height 1000,
        // heading 200, rows 300: records 1 and 2 reach 800, record 3 would reach 1100, so page 1
        // holds records 1-2 and the next page starts at 500.
        if (map.rowHeight + h > in.height && rec > first) {
            rows.push_back({first, rec - 1});
            first = rec;
            h = base + map.rowHeight;
        } else {
            h += map.rowHeight;
        }
    }
    // With no records this gives one row page, 1-0, the empty range on which PrintDataRows returns
    // early.
    rows.push_back({first, in.recordCount});

    // Checked in 64 bits before the ranges are built, because the footer's page total is 16-bit.
    if (static_cast<long long>(columns.size()) * static_cast<long long>(rows.size()) > 32767)
        throw platform::errOverflow();
    map.columnPages = int(columns.size());
    map.rowPages = int(rows.size());
    map.ranges.reserve(columns.size() * rows.size());
    for (const Span& c : columns)
        for (const Span& r : rows)
            map.ranges.push_back({to16(c.first), to16(c.last), to16(r.first), to16(r.last)});
    return map;
}

PrintArea printArea(double pageWidth, double pageHeight, const Margins& m)
{
    // The results are discarded; the calls are there only to raise Overflow for a page beyond 16
    // bits.
    platform::cint(pageWidth);    // a page beyond 16 bits is an overflow
    platform::cint(pageHeight);
    PrintArea a;
    a.top = platform::cint(m.top * kTwipsPerInch);
    // Example: a page 12240 twips wide with 0.75-inch margins gives left 1080, right 11160 and
    // width 10080.
    a.bottom = platform::cint(pageHeight - m.bottom * kTwipsPerInch);
    a.left = platform::cint(m.left * kTwipsPerInch);
    a.right = platform::cint(pageWidth - m.right * kTwipsPerInch);
    // A negative width or height (margins larger than the page) passes here and is refused by
    // computePageMap.
    a.height = to16(static_cast<long long>(a.bottom) - a.top);
    a.width = to16(static_cast<long long>(a.right) - a.left);
    return a;
}

// ---------------------------------------------------------------- printer

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer) {}

PrinterSurface::~PrinterSurface()
{
    if (painter_.isActive())
        painter_.end();
}

// Device units per twip: at 600 dots per inch, 600 / 1440 ≈ 0.4167.
double PrinterSurface::unitsPerTwip() const { return printer_.resolution() / double(kTwipsPerInch); }

int PrinterSurface::orientation() const
{
    return printer_.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void PrinterSurface::setOrientation(int orientation)
{
    printer_.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double PrinterSurface::pageWidth() const { return printer_.width() / unitsPerTwip(); }

double PrinterSurface::pageHeight() const { return printer_.height() / unitsPerTwip(); }

void PrinterSurface::setFont(const QString& name, double points, bool bold)
{
    font_ = QFont(name);
    // A size that is not positive becomes 10 points. The painter takes the font only while it is
    // active; otherwise beginDocument applies it.
    font_.setPointSizeF(points > 0 ? points : 10);
    font_.setBold(bold);
    if (painter_.isActive())
        painter_.setFont(font_);
}

double PrinterSurface::textWidth(const QString& text) const
{
    // Measured a piece at a time: Qt's widths are fixed-point numbers that
    // overflow for a long text (a cell of a million characters would seem to
    // fit and be printed whole across the page).
    constexpr qsizetype kPiece = 1024;
    const QFontMetricsF metrics(font_, &printer_);
    double width = 0;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = std::min(text.size(), from + kPiece);
        // Ending a piece after a high surrogate would split a character, so the piece ends one
        // unit earlier and the next piece starts with the whole pair.
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            --end;   // never half a character
        width += metrics.horizontalAdvance(text.mid(from, end - from));
        from = end;
    }
    return width / unitsPerTwip();
}

void PrinterSurface::beginDocument()
{
    if (!painter_.begin(&printer_))
        throw platform::errPrinter(QStringLiteral("the printer could not be started"));
    painter_.setFont(font_);
}

void PrinterSurface::printText(double x, double y, const QString& text)
{
    const double u = unitsPerTwip();
    painter_.setPen(Qt::black);
    // drawText places text on its baseline, so the ascent is added to make (x, y) the text's
    // top-left corner.
    painter_.drawText(QPointF(x * u, y * u + QFontMetricsF(font_, &printer_).ascent()), text);
}

void PrinterSurface::fillRect(double left, double top, double width, double height, const QColor& colour)
{
    const double u = unitsPerTwip();
    painter_.fillRect(QRectF(left * u, top * u, width * u, height * u), colour);
}

void PrinterSurface::drawLine(double x1, double y1, double x2, double y2)
{
    const double u = unitsPerTwip();
    // Lines of about half a point, however fine the printer.
    painter_.setPen(QPen(Qt::black, std::max(1.0, 10 * u)));
    painter_.drawLine(QPointF(x1 * u, y1 * u), QPointF(x2 * u, y2 * u));
}

void PrinterSurface::newPage()
{
    if (!printer_.newPage())
        throw platform::errPrinter(QStringLiteral("a new page could not be started"));
}

void PrinterSurface::endDocument()
{
    if (!painter_.end() || printer_.printerState() == QPrinter::Error)
        throw platform::errPrinter(QStringLiteral("the printer refused the grid"));
}

void PrinterSurface::abortDocument()
{
    // Only a document that was begun is aborted; before beginDocument nothing happens.
    if (painter_.isActive()) {
        printer_.abort();
        painter_.end();
    }
}

// ---------------------------------------------------------------- grid

GridFont gridFont(const QFont& font)
{
    GridFont f;
    f.name = font.family();
    // A font sized in pixels reports -1 points, so the size it actually resolves to is read
    // instead.
    f.points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    f.bold = font.bold();
    return f;
}

GridInfo readGrid(const QTableView& grid)
{
    GridInfo g;
    g.font = gridFont(grid.font());
    g.headingFont = gridFont(grid.horizontalHeader()->font());
    g.rowHeight = double(grid.verticalHeader()->defaultSectionSize()) * TwipsPerPixel;
    if (const QAbstractItemModel* model = grid.model()) {
        for (int i = 0; i < model->columnCount(); ++i) {
            g.columnWidths.push_back(double(grid.columnWidth(i)) * TwipsPerPixel);
            g.columnCaptions << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        }
    }
    return g;
}

QString cellText(const QVariant& value)
{
    // Both an empty QVariant and a typed null give an empty cell.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::numText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    // Unsigned types are read as unsigned, so values above the signed range do not print as
    // negative.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default:
        return value.toString();
    }
}

QString FitTextToWidth(const Surface& surface, const QString& text, std::int16_t width)
{
    // A long text is measured by its beginning: when that alone is too wide
    // the cut falls inside it, and a text of a million characters is not laid
    // out whole for every cell.
    constexpr qsizetype kProbe = 4096;
    // If the first 4096 units (4095 when the cut would split a pair) are already too wide, the cut
    // lies inside them and only they are searched.
    if (text.size() > kProbe) {
        const qsizetype n = text.at(kProbe - 1).isHighSurrogate() ? kProbe - 1 : kProbe;
        const QString head = text.left(n);
        if (surface.textWidth(head) > width)
            return FitTextToWidth(surface, head, width);
    }
    if (surface.textWidth(text) <= width)
        return text;
    // The prefix grows one unit at a time until it no longer fits, skipping lengths that end
    // inside a pair. The result is the longest prefix that fits, which is empty if the first
    // character alone is too wide.
    for (qsizetype n = 1; n <= text.size(); ++n) {
        if (n < text.size() && text.at(n - 1).isHighSurrogate())
            continue;   // never half a character
        if (surface.textWidth(text.left(n)) > width) {
            qsizetype keep = n - 1;
            // keep may end on a high surrogate that was skipped; dropping one more unit keeps the
            // pair whole.
            if (keep > 0 && text.at(keep - 1).isHighSurrogate())
                --keep;
            return text.left(keep);
        }
    }
    return text;
}

void PrintCell(Surface& surface, std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
               const QString& text, bool gridLines, bool shaded)
{
    const double right = double(left) + width;
    const double bottom = double(top) + height;
    // The fill comes first, so it does not cover the edges and text drawn after it.
    surface.fillRect(left, top, width, height, shaded ? kShade : kWhite);
    if (gridLines) {
        surface.drawLine(left, top, right, top);
        surface.drawLine(left, top, left, bottom);
        surface.drawLine(right, top, right, bottom);
        surface.drawLine(left, bottom, right, bottom);
    }
    surface.printText(left, top, FitTextToWidth(surface, text, width));
}

// ---------------------------------------------------------------- the print

void PrintDataGrid(Surface& surface, GridInfo& grid, platform::Recordset& recordset, const Options& options,
                   const std::function<void(const PageMap&)>& narrowed)
{
    const int remembered = surface.orientation();
    // Set before the page is measured, because the printable width and height depend on it.
    surface.setOrientation(options.portrait ? 1 : 2);
    try {
        const PrintArea area = printArea(surface.pageWidth(), surface.pageHeight(), options.margins);
        PageMapInput in;
        in.columnWidths = grid.columnWidths;
        in.rowHeight = grid.rowHeight;
        in.recordCount = recordset.recordCount();
        in.header = options.header;
        in.headingHeight = GridPrint::headingHeight(grid);
        in.width = area.width;
        in.height = area.height;
        const PageMap map = computePageMap(in);

        // The grid takes the narrowed sizes, so cells are drawn with the widths the pages were cut
        // with.
        grid.columnWidths = map.columnWidths;
        grid.rowHeight = map.rowHeight;
        if (narrowed && (!map.narrowedColumns.empty() || map.rowHeightNarrowed))
            narrowed(map);

        // What could stop the print part-way is found before the first page:
        // a pending edit that the database refuses, a column without a field.
        recordset.moveFirst();
        // Found before any page is printed: a grid with more columns than its records have fields
        // would otherwise fail part-way through.
        if (int(grid.columnWidths.size()) > recordset.fieldCount())
            throw platform::RuntimeError(platform::ErrDbField,
                                         QStringLiteral("The grid has more columns than its records have fields."));

        GridPrint(surface, grid, recordset, options).run(map);
    } catch (...) {
        surface.abortDocument();
        surface.setOrientation(remembered);
        throw;
    }
    surface.setOrientation(remembered);
}

void PrintDataGrid(Surface& surface, QTableView& view, platform::Recordset& recordset, const Options& options)
{
    GridInfo grid = readGrid(view);
    PrintDataGrid(surface, grid, recordset, options, [&view](const PageMap& map) {
        for (int i : map.narrowedColumns)
            view.setColumnWidth(i, int(map.columnWidths[std::size_t(i)]) / TwipsPerPixel);
        if (map.rowHeightNarrowed)
            view.verticalHeader()->setDefaultSectionSize(int(map.rowHeight) / TwipsPerPixel);
    });
}

} // namespace metadb::PrintDG
