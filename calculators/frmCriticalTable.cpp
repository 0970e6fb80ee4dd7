/*
 * Reads critical-value tables (t and chi-square) from a SQLite lookup database and shows each one
 * as a modal, read-only list. Three static CriticalTableKind records hold what differs between the
 * windows, and frmTdata, frmCITable and frmChiTable each pass theirs to CriticalTableWindow.
 * showCriticalTable calls Form_Load, which sets up the headers and column widths, builds the path
 * from lookupFolder and lookupDatabasePath, and fills the list from readLookupTable. A read
 * failure is reported to the person and the window is not shown. Column widths are kept as shares
 * of the list's width through an event filter, and the list's height follows the window on each
 * resize.
 */
#include "calculators/frmCriticalTable.h"

#include "calculators/CalcControls.h"
#include "platform/AppInfo.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/WindowLife.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QResizeEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVariant>

namespace calculators {

namespace {

// Puts "DF" ahead of the level captions, giving 13 columns for the 12 t levels.
QStringList tHeaders(const QStringList& levels)
{
    return QStringList{QStringLiteral("DF")} + levels;
}

// One share per t column: 0.05 for DF, 0.07 twice, then ten at 0.08, which gives 13 shares
// totalling 0.99 of the list width.
std::vector<float> tShares()
{
    std::vector<float> s{0.05f, 0.07f, 0.07f};
    s.insert(s.end(), 10, 0.08f);
    return s;
}

// A function-local static, created on first use. Empty means the program's folder.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

// The largest row number the window's counter holds before it overflows.
constexpr int kMaxRows = 32766;

// A null becomes an empty cell. Doubles and floats go through numText, and integers and strings
// through their own text. Any other type raises a type mismatch, which ends the whole read.
QString cellText(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::numText(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        return v.toString();
    default:
        throw platform::errTypeMismatch();
    }
}

// Wraps a driver error as RuntimeError 3709, putting a fixed sentence in place of a blank driver
// text.
platform::RuntimeError databaseError(const QSqlError& e)
{
    QString text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("The lookup database could not be read.");
    return platform::RuntimeError(3709, text);
}

} // namespace

// Aggregate order: name, caption, file, query, headers, shares, inner width 11370 and height 8205,
// then the list at left 120, top 60, width 11175, height 8085. It is not centred.
const CriticalTableKind& tdataKind()
{
    static const CriticalTableKind s{
        QStringLiteral("frmTdata"),
        QStringLiteral("Critical cut-offs for 1-sided t-test (double the derived p-value to get result for a "
                       "two-sided t-test)"),
        QStringLiteral("cutoff.mdb"),
        QStringLiteral("select * from ttable"),
        tHeaders({"p<.25", "p<.20", "p<.15", "p<.10", "p<.05", "p<.025", "p<.02", "p<.01", "p<.005", "p<.0025",
                  "p<.001", "p<.0005"}),
        tShares(),
        11370, 8205, 120, 60, 11175, 8085, false};
    return s;
}

// Same query and shares as the t-data table, with confidence-level headers, its own geometry, and
// centred.
const CriticalTableKind& ciTableKind()
{
    static const CriticalTableKind s{
        QStringLiteral("frmCITable"),
        QStringLiteral("t Values For Confidence Intervals"),
        QStringLiteral("cutoff.mdb"),
        QStringLiteral("select * from ttable"),
        tHeaders({"50%", "60%", "70%", "80%", "90%", "95%", "96%", "98%", "99%", "99.5%", "99.8%", "99.9%"}),
        tShares(),
        11340, 8175, 30, 30, 11265, 7635, true};
    return s;
}

// Six chi-square columns, each at 0.158 of the width, 0.948 in all.
const CriticalTableKind& chiTableKind()
{
    static const CriticalTableKind s{
        QStringLiteral("frmChiTable"),
        QStringLiteral("Critical cut-offs for 2 sided chi square test"),
        QStringLiteral("cutoff.mdb"),
        QStringLiteral("select * from chitable"),
        {"DF", "p<.10", "p<.05", "p<.025", "p<.01", "p<.001"},
        std::vector<float>(6, 0.158f),
        6690, 8580, 0, 0, 6645, 8505, true};
    return s;
}

// The separator test looks at the trimmed text, but the untrimmed folder goes into the path. For
// example, "/tmp" and "/tmp/" both give "/tmp/cutoff.mdb".
QString lookupDatabasePath(const QString& folder, const QString& fileName)
{
    const QString trimmed = folder.trimmed();
    QString path = folder;
    if (!trimmed.endsWith(QLatin1Char('/')) && !trimmed.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path + fileName;
}

QString lookupFolder()
{
    return folderOverride().isEmpty() ? platform::appPath() : folderOverride();
}

void setLookupFolder(const QString& folder) { folderOverride() = folder; }

// Checks the driver and the file before opening, so those failures get their own numbers (3706 and
// file-not-found).
QList<QStringList> readLookupTable(const QString& databasePath, const QString& query, int columns)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw platform::RuntimeError(3706, QStringLiteral("Provider cannot be found. It may not be properly installed."));
    if (!QFileInfo(databasePath).isFile())
        throw platform::RuntimeError(platform::ErrFileNotFound,
                                     QStringLiteral("Could not find file '%1'.").arg(databasePath));

    static int serial = 0;
    // A fresh connection name on each call keeps two reads from sharing or colliding on one named
    // connection.
    const QString connection = QStringLiteral("lookup_table_%1").arg(++serial);
    QList<QStringList> rows;
    QString failure;
    int failureNumber = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Errors raised as RuntimeError are held here until the connection is closed and removed,
        // and only then raised again.
        try {
            if (!db.open())
                throw databaseError(db.lastError());
            QSqlQuery q(db);
            // Forward-only, because each row is read once, in order.
            q.setForwardOnly(true);
            if (!q.exec(query))
                throw databaseError(q.lastError());
            // Checking the column count first means q.value(c) is never asked for a column past
            // the record. Too few columns gives error 3265.
            if (q.record().count() < columns)
                throw platform::RuntimeError(
                    3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                         "name or ordinal."));
            while (q.next()) {
                // At most kMaxRows rows are kept; reaching another row after that raises an
                // overflow.
                if (rows.size() >= kMaxRows)
                    throw platform::errOverflow();
                QStringList cells;
                cells.reserve(columns);
                for (int c = 0; c < columns; ++c)
                    cells << cellText(q.value(c));
                rows << cells;
            }
            // next() also returns false on an error, so this check tells a failed read apart from
            // the end of the rows.
            if (q.lastError().isValid())
                throw databaseError(q.lastError());
        } catch (const platform::RuntimeError& e) {
            failureNumber = e.number();
            failure = e.description();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (failureNumber)
        throw platform::RuntimeError(failureNumber, failure);
    return rows;
}

// The kind is held by value. The flags give a title bar, system menu and close button, with no
// minimise or maximise. The list is watched for resizes.
CriticalTableWindow::CriticalTableWindow(const CriticalTableKind& kind, QWidget* owner)
    : QDialog(owner), kind_(kind)
{
    setObjectName(kind_.windowName);
    setWindowTitle(kind_.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(px(kind_.innerWidth), px(kind_.innerHeight));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(px(kind_.listLeft), px(kind_.listTop), px(kind_.listWidth), px(kind_.listHeight));
    ListView1->installEventFilter(this);
}

// Errors from readLookupTable pass straight out to the caller; showCriticalTable reports them.
void CriticalTableWindow::Form_Load()
{
    ListView1->clear();
    // Report view: one row per record, one column per field, with headers.
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setHeaderHidden(false);
    // Rows are selected across all their columns.
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);

    const int columns = static_cast<int>(kind_.headers.size());
    ListView1->setColumnCount(columns);
    ListView1->setHeaderLabels(kind_.headers);
    // With the last section not stretched, every column width comes only from its share.
    ListView1->header()->setStretchLastSection(false);
    setColumnShares();

    const QString path = lookupDatabasePath(lookupFolder(), kind_.databaseFile);
    const QList<QStringList> rows = readLookupTable(path, kind_.query, columns);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& cells : rows)
        items << new QTreeWidgetItem(cells);
    ListView1->addTopLevelItems(items);
}

// Width is share times the list's present width, truncated. For a 1000-pixel list, DF gets 50 and
// the 0.08 columns get 80 each. A column with no share gets width 0.
void CriticalTableWindow::setColumnShares()
{
    for (int c = 0; c < ListView1->columnCount(); ++c) {
        const float share = c < static_cast<int>(kind_.widthShares.size()) ? kind_.widthShares[c] : 0.0f;
        ListView1->setColumnWidth(c, static_cast<int>(share * static_cast<float>(ListView1->width())));
    }
}

// Only a change of width recomputes the column widths; height changes leave them as they are.
bool CriticalTableWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A list made narrower or wider (a window scaled to fit the screen)
    // keeps its columns' shares of its width.
    if (watched == ListView1 && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().width() != ListView1->width())
        setColumnShares();
    return QDialog::eventFilter(watched, event);
}

void CriticalTableWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

// The height is the parent's height less the list's top, never below 0. For example, a parent 500
// tall with the list at y 4 gives 496. The width is untouched.
void CriticalTableWindow::Form_Resize()
{
    // Its bottom on the bottom of the window's inner area: the window
    // itself, or the scrolled content that holds the list where the window
    // is smaller than its smallest readable size.
    if (ListView1 && ListView1->parentWidget())
        ListView1->resize(ListView1->width(), std::max(0, ListView1->parentWidget()->height() - ListView1->y()));
}

// On failure the message names the path that was tried. It is parented to the window's owner,
// since the window itself is never shown.
bool showCriticalTable(CriticalTableWindow& window)
{
    try {
        window.Form_Load();
    } catch (const platform::RuntimeError& e) {
        platform::msgBox(QStringLiteral("The critical-value table could not be read from the lookup database \"%1\". "
                                        "Something went very wrong and resulted in the following error")
                                 .arg(lookupDatabasePath(lookupFolder(), window.kind().databaseFile))
                             + QStringLiteral("\r\n") + e.description(),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, {}, window.parentWidget());
        return false;
    }
    // Only kinds marked centred are moved to the screen centre before the modal run.
    if (window.kind().centred)
        centreOnScreen(&window);
    platform::execDialog(window);
    return true;
}

namespace {
template <class W>
bool showTable(QWidget* owner)
{
    // The window lives on the stack for the length of the modal run and is destroyed when the
    // function returns.
    W window(owner);
    return showCriticalTable(window);
}
} // namespace

bool showTdata(QWidget* owner) { return showTable<frmTdata>(owner); }
bool showCITable(QWidget* owner) { return showTable<frmCITable>(owner); }
bool showChiTable(QWidget* owner) { return showTable<frmChiTable>(owner); }

} // namespace calculators
