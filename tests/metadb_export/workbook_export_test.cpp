// The workbook export: sheets, header, values and the log of a study
// database, names the workbook refuses, the 16-bit row count, and what is
// left on disk when an export fails or a file would be replaced.
#include "export_fixtures.h"
#include "metadb/WorkbookExport.h"
#include "platform/Errors.h"
#include "platform/Recordset.h"
#include "testkit/StoredNumberForms.h"
#include "testkit/StoredTruthForms.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exportfixtures;
using metadb::exportWorkbook;
using metadb::WorkbookExportHooks;
using metadb::WorkbookSave;

namespace {

// The error number of a platform::RuntimeError is returned, or 0 when the export returns normally,
// whether it saved or was declined. Other exception types are not caught.
int errorNumber(const QString& db, const QString& xlsx, WorkbookExportHooks hooks = {})
{
    try {
        exportWorkbook(db, xlsx, hooks);
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

class WorkbookExportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // The data table holds three studies. A table with "/" in its name, three tables with
    // "MSys"/"msys" in their names and a one-field table sit beside it.
    QString studyDatabase()
    {
        const QString db = path(QStringLiteral("studies.met"));
        // The first study fills many fields. The second has a quote, an ampersand and angle
        // brackets in its name, and an empty year. The third stores Include as 1 instead of -1.
        makeDatabase(db, {
            createStudyTable(),
            insertStudy({{"Assessment Details", "'Pre'"}, {"Cohen +95", "1.25"}, {"Cohen -95", "-0.5"},
                         {"Cohen's D", "0.375"}, {"Include", "-1"}, {"Measure Used", "'BDI'"}, {"N 1", "20"},
                         {"Study ID", "1"}, {"Study Name", "'Smith'"}, {"Year of Study", "'1999'"},
                         {"Xtra5", "0"}, {"Xtra6", "-1"}}),
            insertStudy({{"Include", "0"}, {"Study ID", "2"}, {"Study Name", "'O''Neil & <Co>'"},
                         {"Year of Study", "''"}}),
            // True as other tools store it.
            insertStudy({{"Include", "1"}, {"Study ID", "3"}}),
            QStringLiteral("create table [a/b] (id integer, v text)"),
            QStringLiteral("insert into [a/b] values (1, 'x')"),
            QStringLiteral("create table [MSysObjects] (id integer, v text)"),
            QStringLiteral("create table [OldMSysCopy] (id integer, v text)"),
            QStringLiteral("create table [msysLower] (id integer, v text)"),
            QStringLiteral("insert into [msysLower] values (1, 'kept')"),
            QStringLiteral("create table [single] (only integer)"),
            QStringLiteral("insert into [single] values (7)"),
        });
        return db;
    }
};

// The sheet order follows the tables, skipping the two whose names contain "MSys" in that exact
// case.
TEST_F(WorkbookExportTest, StudyDatabaseBecomesOneSheetPerTable)
{
    const QString xlsx = path(QStringLiteral("out.xlsx"));
    ASSERT_EQ(exportWorkbook(studyDatabase(), xlsx, {}), WorkbookSave::Saved);
    Workbook book(xlsx);
    ASSERT_TRUE(book.ok());
    // "/" becomes "-"; names holding "MSys" are skipped, "msys" in other case is not.
    EXPECT_EQ(book.sheetNames(), QStringList({"data", "a-b", "msysLower", "single"}));

    const auto data = book.cells(QStringLiteral("data"));
    const auto& columns = studyColumns();
    // Every field, the first in column A.
    for (int col = 1; col <= 36; ++col) {
        const QString ref = columnName(col) + QLatin1Char('1');
        ASSERT_TRUE(data.contains(ref)) << ref.toStdString();
        EXPECT_EQ(data[ref].value, QString::fromUtf8(columns[static_cast<size_t>(col - 1)].name)) << ref.toStdString();
        const bool headerFont = col <= 26;
        EXPECT_EQ(data[ref].bold, headerFont) << ref.toStdString();
        EXPECT_EQ(data[ref].underline, headerFont) << ref.toStdString();
    }
    EXPECT_EQ(data[QStringLiteral("A1")].value, QStringLiteral("Assessment Details"));
    EXPECT_EQ(data[QStringLiteral("B1")].value, QStringLiteral("Cohen +95"));
    EXPECT_EQ(data[QStringLiteral("AJ1")].value, QStringLiteral("Xtra6"));
    EXPECT_FALSE(data.contains(QStringLiteral("AK1")));
    // No cell is underlined without also being bold.
    for (const auto& cell : data) {
        if (!cell.bold) {
            EXPECT_FALSE(cell.underline);
        }
    }

    // type is the cell's stored type: empty for a number, "b" for a Boolean, and "str" here for
    // any text form.
    struct Expect {
        const char* ref;
        const char* type;
        const char* value;
    };
    // Include -1, 0 and 1 read as Boolean 1, 0 and 1. Xtra5 and Xtra6 take their stored 0 and -1
    // in row 2. Rows 3 and 4 do not set them and still hold 1.
    const Expect expected[] = {
        {"A2", "str", "Pre"},  {"B2", "", "1.25"},   {"C2", "", "-0.5"},   {"D2", "", "0.375"},
        {"I2", "b", "1"},      {"K2", "str", "BDI"}, {"L2", "", "20"},     {"P2", "", "1"},
        {"Q2", "str", "Smith"}, {"Y2", "str", "1999"}, {"AI2", "b", "0"},  {"AJ2", "b", "1"},
        {"I3", "b", "0"},      {"P3", "", "2"},      {"Q3", "str", "O'Neil & <Co>"},
        {"AI3", "b", "1"},     {"AJ3", "b", "1"},    {"I4", "b", "1"},     {"P4", "", "3"},
        {"AI4", "b", "1"},     {"AJ4", "b", "1"},
    };
    for (const Expect& e : expected) {
        const QString ref = QString::fromLatin1(e.ref);
        ASSERT_TRUE(data.contains(ref)) << e.ref;
        QString type = data[ref].type;
        // Shared strings and inline strings are both text, so they are folded into one expected
        // type.
        if (type == QLatin1String("s") || type == QLatin1String("inlineStr"))
            type = QStringLiteral("str");
        EXPECT_EQ(type, QString::fromLatin1(e.type)) << e.ref;
        EXPECT_EQ(data[ref].value, QString::fromUtf8(e.value)) << e.ref;
        EXPECT_FALSE(data[ref].bold) << e.ref;
    }
    // Null fields leave their cells empty: only the cells above hold data.
    int dataCells = 0;
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        if (!it.key().endsWith(QLatin1Char('1')) || it.key().size() > 3)
            ++dataCells;
    EXPECT_EQ(dataCells, static_cast<int>(std::size(expected)));

    const auto ab = book.cells(QStringLiteral("a-b"));
    EXPECT_EQ(ab[QStringLiteral("A1")].value, QStringLiteral("id"));
    EXPECT_EQ(ab[QStringLiteral("B1")].value, QStringLiteral("v"));
    EXPECT_EQ(ab[QStringLiteral("A2")].value, QStringLiteral("1"));
    EXPECT_EQ(ab[QStringLiteral("B2")].value, QStringLiteral("x"));
    // C1 may exist, because the header font spans A1 to Z1, but it must hold no text.
    EXPECT_FALSE(ab.contains(QStringLiteral("C1")) && !ab[QStringLiteral("C1")].value.isEmpty());

    // One field: its name in A1 and its value in A2; the header font on A1
    // to Z1.
    const auto single = book.cells(QStringLiteral("single"));
    // 27 cells: the 26 styled header cells A1 to Z1, plus A2.
    EXPECT_EQ(single.size(), 27);
    EXPECT_EQ(single[QStringLiteral("A1")].value, QStringLiteral("only"));
    EXPECT_EQ(single[QStringLiteral("A2")].value, QStringLiteral("7"));
    for (auto it = single.cbegin(); it != single.cend(); ++it) {
        if (it.key() == QLatin1String("A2"))
            continue;
        EXPECT_TRUE(it.key().endsWith(QLatin1Char('1')) && it.key().size() == 2) << it.key().toStdString();
        EXPECT_EQ(it.value().value.isEmpty(), it.key() != QLatin1String("A1"));
        EXPECT_TRUE(it.value().bold && it.value().underline);
    }
}

// The six log lines are joined by '\n' and end on the last step with no newline after it.
TEST_F(WorkbookExportTest, LogOfAStudyDatabaseHasSixLines)
{
    const QString db = path(QStringLiteral("one.met"));
    makeDatabase(db, {createStudyTable(), insertStudy({{"Study Name", "'A'"}})});
    QString log;
    WorkbookExportHooks hooks;
    hooks.log = [&log](const QString& t) { log += t; };
    ASSERT_EQ(exportWorkbook(db, path(QStringLiteral("one.xlsx")), hooks), WorkbookSave::Saved);
    EXPECT_EQ(log, QStringLiteral("Opening Database...\nCreating Workbook...\nCreating Worksheet data...\n"
                                  "Adding Column Headers...\nAdding Data from Database Table data...\nDone!!!!"));
}

// Names a worksheet cannot take are a colon, the reserved name history and more than 31
// characters. Each gets a SheetN name not already in use: here Sheet3 to Sheet5, since the first
// table took Sheet2.
TEST_F(WorkbookExportTest, RefusedSheetNamesKeepAWorkbookName)
{
    const QString db = path(QStringLiteral("names.met"));
    makeDatabase(db, {
        QStringLiteral("create table [Sheet2] (id integer, v text)"),
        QStringLiteral("create table [bad:name] (id integer, v text)"),
        QStringLiteral("create table [history] (id integer, v text)"),
        QStringLiteral("create table [a name much longer than thirty-one characters] (id integer, v text)"),
        QStringLiteral("create table [SHEET2/x] (id integer, v text)"),
        QStringLiteral("insert into [bad:name] values (1, 'still exported')"),
    });
    QString log;
    WorkbookExportHooks hooks;
    hooks.log = [&log](const QString& t) { log += t; };
    const QString xlsx = path(QStringLiteral("names.xlsx"));
    // The refused names still let the export finish, and the table's data goes to its replacement
    // sheet.
    ASSERT_EQ(exportWorkbook(db, xlsx, hooks), WorkbookSave::Saved);
    Workbook book(xlsx);
    EXPECT_EQ(book.sheetNames(), QStringList({"Sheet2", "Sheet3", "Sheet4", "Sheet5", "SHEET2-x"}));
    EXPECT_EQ(book.cells(QStringLiteral("Sheet3"))[QStringLiteral("B2")].value, QStringLiteral("still exported"));
    // The log names the tables as listed.
    EXPECT_TRUE(log.contains(QStringLiteral("Creating Worksheet bad:name...\n")));
    // The log uses the table's own name, not the sheet's.
    EXPECT_TRUE(log.contains(QStringLiteral("Adding Data from Database Table SHEET2/x...\n")));
}

// Table names with any character, a "]" or a double quote among them, are
// read as the names they are.
TEST_F(WorkbookExportTest, TableNamesWithQuoteCharactersAreRead)
{
    // In the SQL, double quotes delimit names and "" stands for one quote. The tables are named
    // odd]name, say "hi" and [both].
    const QString db = path(QStringLiteral("quotes.met"));
    makeDatabase(db, {
        QStringLiteral("create table \"odd]name\" (\"id\" integer, \"a]b\" text)"),
        QStringLiteral("insert into \"odd]name\" values (1, 'bracket')"),
        QStringLiteral("create table \"say \"\"hi\"\"\" (\"id\" integer, \"x\"\"y\" boolean)"),
        QStringLiteral("insert into \"say \"\"hi\"\"\" values (2, 1)"),
        QStringLiteral("create table \"[both]\" (\"id\" integer, v text)"),
        QStringLiteral("insert into \"[both]\" values (3, 'square')"),
    });
    QString log;
    WorkbookExportHooks hooks;
    hooks.log = [&log](const QString& t) { log += t; };
    const QString xlsx = path(QStringLiteral("quotes.xlsx"));
    ASSERT_EQ(exportWorkbook(db, xlsx, hooks), WorkbookSave::Saved);
    EXPECT_TRUE(log.endsWith(QStringLiteral("Done!!!!")));
    Workbook book(xlsx);
    // "]" and "[" are no part of a worksheet name; the sheet keeps its own.
    EXPECT_EQ(book.sheetNames(), QStringList({"Sheet1", "say \"hi\"", "Sheet3"}));
    const auto odd = book.cells(QStringLiteral("Sheet1"));
    EXPECT_EQ(odd[QStringLiteral("B1")].value, QStringLiteral("a]b"));
    EXPECT_EQ(odd[QStringLiteral("B2")].value, QStringLiteral("bracket"));
    const auto say = book.cells(QStringLiteral("say \"hi\""));
    EXPECT_EQ(say[QStringLiteral("B1")].value, QStringLiteral("x\"y"));
    EXPECT_EQ(say[QStringLiteral("B2")].type, QStringLiteral("b"));   // declared Boolean: read by its quoted name
    EXPECT_EQ(say[QStringLiteral("B2")].value, QStringLiteral("1"));
    EXPECT_EQ(book.cells(QStringLiteral("Sheet3"))[QStringLiteral("B2")].value, QStringLiteral("square"));
}

// A 40,000-character text, a blob and a literal too large for a double (stored as +infinity) all
// leave their cells empty. The fine text beside them is still written.
TEST_F(WorkbookExportTest, ValuesACellCannotHoldStayEmpty)
{
    const QString db = path(QStringLiteral("odd.met"));
    makeDatabase(db, {
        QStringLiteral("create table [t] (id integer, big text, blob blob, inf double, ok text)"),
        QStringLiteral("insert into [t] values (1, '%1', x'0102', 9e999, 'fine')").arg(QString(40000, QLatin1Char('z'))),
    });
    const QString xlsx = path(QStringLiteral("odd.xlsx"));
    QStringList leftEmpty;
    int told = 0;
    WorkbookExportHooks hooks;
    // The hook is counted to show that every field left empty arrives in a single call at the end.
    hooks.fieldsLeftEmpty = [&](const QStringList& fields) {
        ++told;
        leftEmpty = fields;
    };
    ASSERT_EQ(exportWorkbook(db, xlsx, hooks), WorkbookSave::Saved);
    const auto cells = Workbook(xlsx).cells(QStringLiteral("t"));
    EXPECT_EQ(cells[QStringLiteral("A2")].value, QStringLiteral("1"));
    EXPECT_FALSE(cells.contains(QStringLiteral("B2")));
    EXPECT_FALSE(cells.contains(QStringLiteral("C2")));
    EXPECT_FALSE(cells.contains(QStringLiteral("D2")));
    EXPECT_EQ(cells[QStringLiteral("E2")].value, QStringLiteral("fine"));
    // Each field left empty is named, once, at the end.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(leftEmpty, QStringList({
                             "t, row 2, field big: a text of 40000 characters; a cell holds at most 32,767",
                             "t, row 2, field blob: binary data of 2 bytes, which no cell holds",
                             "t, row 2, field inf: a number that is not finite (+infinity)",
                         }));
}

// A text too long for a cell is named with the characters a person counts,
// and with the count the cell's limit is in where the two differ.
TEST_F(WorkbookExportTest, ATextTooLongForACellIsCountedAsAPersonCountsIt)
{
    const QString db = path(QStringLiteral("wide.met"));
    const QString smile = QString::fromUcs4(U"\U0001F600");
    makeDatabase(db, {
        QStringLiteral("create table [t] (id integer, wide text, fits text)"),
        QStringLiteral("insert into [t] values (1, '%1', '%2')").arg(smile.repeated(20000), smile.repeated(16383)),
    });
    const QString xlsx = path(QStringLiteral("wide.xlsx"));
    QStringList leftEmpty;
    WorkbookExportHooks hooks;
    hooks.fieldsLeftEmpty = [&](const QStringList& fields) { leftEmpty = fields; };
    ASSERT_EQ(exportWorkbook(db, xlsx, hooks), WorkbookSave::Saved);
    EXPECT_EQ(leftEmpty, QStringList({"t, row 2, field wide: a text of 20000 characters, 40000 as a cell counts them "
                                      "(a character beyond U+FFFF counts twice); a cell holds at most 32,767"}));
    const auto cells = Workbook(xlsx).cells(QStringLiteral("t"));
    EXPECT_FALSE(cells.contains(QStringLiteral("B2")));
    EXPECT_EQ(cells[QStringLiteral("C2")].value, smile.repeated(16383));
}

// Every number reads back as the double the database holds, also those that
// need 17 significant digits.
TEST_F(WorkbookExportTest, NumbersReadBackAsTheSameDouble)
{
    // The values include a subnormal, the largest double, the smallest normal negative number, a
    // value that needs 17 digits and -0.0. Each one is inserted with 17 significant digits so the
    // database holds that exact double.
    const double values[] = {11.905222543052886, 0.1, 1.0 / 3.0, -2.2250738585072014e-308, 5e-324,
                             1.7976931348623157e308, 123456789012345678.0, 0.30000000000000004, 42.0, -0.0};
    QStringList statements = {QStringLiteral("create table [n] (id integer, v double, w text)")};
    int id = 0;
    for (double v : values)
        statements << QStringLiteral("insert into [n] values (%1, %2, 'x')")
                          .arg(++id)
                          .arg(QString::number(v, 'g', 17));
    const QString db = path(QStringLiteral("numbers.met"));
    makeDatabase(db, statements);
    const QString xlsx = path(QStringLiteral("numbers.xlsx"));
    ASSERT_EQ(exportWorkbook(db, xlsx, {}), WorkbookSave::Saved);
    Workbook book(xlsx);
    ASSERT_TRUE(book.ok());
    const auto cells = book.cells(QStringLiteral("n"));
    for (int i = 0; i < int(std::size(values)); ++i) {
        const auto& cell = cells[QStringLiteral("B%1").arg(i + 2)];
        EXPECT_EQ(cell.type, QString());
        // EXPECT_EQ on doubles requires an exact match, except that -0.0 and 0.0 compare equal.
        EXPECT_EQ(cell.value.toDouble(), values[i]) << cell.value.toStdString();
        EXPECT_EQ(cells[QStringLiteral("A%1").arg(i + 2)].value, QString::number(i + 1));
        EXPECT_EQ(cells[QStringLiteral("C%1").arg(i + 2)].value, QStringLiteral("x"));
    }
    // The cell text is the exact 17-digit form of the stored double.
    EXPECT_EQ(cells[QStringLiteral("B2")].value, QStringLiteral("11.905222543052886"));
    // The archive written again with the new digits is whole: every part's
    // checksum and size as its directory says.
    QProcess test;
    // unzip -tq checks every member of the archive, and exits with 0 only when every member is
    // whole. The test needs unzip on the PATH.
    test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), xlsx});
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
}

TEST_F(WorkbookExportTest, RowCountOverflowsAfterRow32767)
{
    const QString db = path(QStringLiteral("big.met"));
    makeDatabase(db, {QStringLiteral("create table [big] (id integer, v double)")});
    // 32,765 records fill rows 2 to 32,766 under the header row.
    fillTable(db, QStringLiteral("big"), 32765, [](int i) { return QStringLiteral("%1, %1.5").arg(i + 1); });
    const QString fits = path(QStringLiteral("fits.xlsx"));
    ASSERT_EQ(exportWorkbook(db, fits, {}), WorkbookSave::Saved);
    const auto cells = Workbook(fits).cells(QStringLiteral("big"));
    EXPECT_EQ(cells[QStringLiteral("A32766")].value, QStringLiteral("32765"));
    EXPECT_EQ(cells[QStringLiteral("B32766")].value, QStringLiteral("32765.5"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A32767")));

    // One more record goes to row 32,767, after which the count overflows.
    fillTable(db, QStringLiteral("big"), 1, [](int) { return QStringLiteral("0, 0"); });
    QString log;
    WorkbookExportHooks hooks;
    hooks.log = [&log](const QString& t) { log += t; };
    const QString over = path(QStringLiteral("over.xlsx"));
    EXPECT_EQ(errorNumber(db, over, hooks), platform::ErrOverflow);
    // The message says why.
    try {
        exportWorkbook(db, over, hooks);
    } catch (const platform::RuntimeError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Overflow: a worksheet of this export holds at most "
                                                              "32,766 rows")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("the table big has more records")));
    }
    // Neither failed run leaves a workbook behind. The log stops after the start of the data step.
    EXPECT_FALSE(QFile::exists(over));
    EXPECT_TRUE(log.endsWith(QStringLiteral("Adding Data from Database Table big...\n")));
}

TEST_F(WorkbookExportTest, FailedExportLeavesNoWorkbookAndAnEarlierFileUntouched)
{
    const QString xlsx = path(QStringLiteral("target.xlsx"));
    // A missing database, a folder, a file that is not a database.
    EXPECT_EQ(errorNumber(path(QStringLiteral("missing.met")), xlsx), platform::ErrDbOpen);
    EXPECT_EQ(errorNumber(dir.path(), xlsx), platform::ErrDbOpen);
    const QString text = path(QStringLiteral("notes.met"));
    writeFile(text, QByteArray("these are not the studies you are looking for, not a database at all"));
    EXPECT_EQ(errorNumber(text, xlsx), platform::ErrDbOpen);
    EXPECT_FALSE(QFile::exists(xlsx));

    writeFile(xlsx, "earlier workbook");
    EXPECT_EQ(errorNumber(text, xlsx), platform::ErrDbOpen);
    EXPECT_EQ(readAll(xlsx), QByteArray("earlier workbook"));
    // Only the first nine bytes are compared: enough to show the source was not written over.
    EXPECT_EQ(readAll(text).left(9), QByteArray("these are"));   // the source is only read

    // A folder that cannot take the workbook.
    EXPECT_EQ(errorNumber(studyDatabase(), path(QStringLiteral("no/such/folder/x.xlsx"))), platform::ErrPathNotFound);
    // The three files are notes.met, target.xlsx and studies.met. The failed save into a missing
    // folder left nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 3);

    // Never over the database itself, even when replacing is confirmed.
    const QString db = studyDatabase();
    const QByteArray before = readAll(db);
    WorkbookExportHooks yes;
    yes.confirmReplace = [](const QString&) { return true; };
    EXPECT_EQ(errorNumber(db, db, yes), platform::ErrPathFileAccess);
    // The same database named through a "./" path is refused as well, and the database's bytes
    // stay the same.
    EXPECT_EQ(errorNumber(db, path(QStringLiteral("./studies.met")), yes), platform::ErrPathFileAccess);
    EXPECT_EQ(readAll(db), before);
}

// Declining returns Declined without throwing. The hook receives the exact target path once.
TEST_F(WorkbookExportTest, ExistingFileIsReplacedOnlyWhenConfirmed)
{
    const QString db = studyDatabase();
    const QString xlsx = path(QStringLiteral("old.xlsx"));
    writeFile(xlsx, "earlier workbook");
    QStringList asked;
    WorkbookExportHooks hooks;
    hooks.confirmReplace = [&asked](const QString& p) {
        asked << p;
        return false;
    };
    EXPECT_EQ(exportWorkbook(db, xlsx, hooks), WorkbookSave::Declined);
    EXPECT_EQ(asked, QStringList({xlsx}));
    EXPECT_EQ(readAll(xlsx), QByteArray("earlier workbook"));

    hooks.confirmReplace = [](const QString&) { return true; };
    EXPECT_EQ(exportWorkbook(db, xlsx, hooks), WorkbookSave::Saved);
    // value(0) gives an empty name if the workbook has no sheet, so the comparison fails instead
    // of crashing.
    EXPECT_EQ(Workbook(xlsx).sheetNames().value(0), QStringLiteral("data"));
}

} // namespace

namespace {

// A study database written through the program's own database provider
// exports its Booleans as true/false and its numbers and texts as written.
TEST(WorkbookExportOfProviderFile, BooleansNumbersAndTexts)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("provider.met"));
    {
        auto connection = std::make_shared<platform::Connection>();
        connection->create(db);
        connection->execute(createStudyTable());
        platform::Recordset rs;
        rs.open(connection, QStringLiteral("select * from [data]"), QStringLiteral("data"));
        rs.addNew();
        rs.setValue(QStringLiteral("Study Name"), QStringLiteral("Jones"));
        // Include is set as the text "-1", yet it exports as Boolean 1. Xtra5, never set, exports
        // as 1.
        rs.setValue(QStringLiteral("Include"), QStringLiteral("-1"));
        rs.setValue(QStringLiteral("Xtra6"), false);
        rs.setValue(QStringLiteral("Cohen +95"), 0.8125);
        rs.update();
        rs.close();
    }
    const QString xlsx = dir.filePath(QStringLiteral("provider.xlsx"));
    ASSERT_EQ(exportWorkbook(db, xlsx, {}), WorkbookSave::Saved);
    const auto cells = Workbook(xlsx).cells(QStringLiteral("data"));
    EXPECT_EQ(cells[QStringLiteral("B2")].value, QStringLiteral("0.8125"));
    EXPECT_EQ(cells[QStringLiteral("I2")].type, QStringLiteral("b"));
    EXPECT_EQ(cells[QStringLiteral("I2")].value, QStringLiteral("1"));
    EXPECT_EQ(cells[QStringLiteral("AI2")].value, QStringLiteral("1"));   // the default
    EXPECT_EQ(cells[QStringLiteral("AJ2")].type, QStringLiteral("b"));
    EXPECT_EQ(cells[QStringLiteral("AJ2")].value, QStringLiteral("0"));
    EXPECT_EQ(cells[QStringLiteral("Q2")].value, QStringLiteral("Jones"));
}

// Include holds TRUE or FALSE by the rule the grid and the meta-analysis
// read it with, whatever the file stores in it and declares it as; Null
// leaves the cell empty.
TEST(WorkbookExportOfOtherToolsFile, IncludeIsTrueOrFalseByTheOneRule)
{
    QTemporaryDir dir;
    // One database is made for each declaration. Each holds one study per stored truth form, in
    // the order of kStoredTruthForms.
    for (const char* declaration : testkit::kYesNoDeclarations) {
        SCOPED_TRACE(declaration);
        const QString db = dir.filePath(QStringLiteral("%1.met").arg(QLatin1String(declaration)));
        QString create = createStudyTable();
        const QString own = QStringLiteral("[Include] boolean not null default -1");
        // Checking that the own declaration is present keeps the replace below from silently doing
        // nothing.
        ASSERT_TRUE(create.contains(own));
        create.replace(own, QStringLiteral("[Include] %1").arg(QLatin1String(declaration)));
        QStringList statements{create};
        int id = 0;
        for (const testkit::StoredTruthForm& f : testkit::kStoredTruthForms)
            statements << insertStudy({{"Study ID", QString::number(++id)}, {"Include", QLatin1String(f.literal)}});
        makeDatabase(db, statements);
        const QString xlsx = dir.filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(declaration)));
        ASSERT_EQ(exportWorkbook(db, xlsx, {}), WorkbookSave::Saved);
        const auto cells = Workbook(xlsx).cells(QStringLiteral("data"));
        // The studies start in row 2, under the header row.
        int row = 1;
        for (const testkit::StoredTruthForm& f : testkit::kStoredTruthForms) {
            SCOPED_TRACE(f.literal);
            const QString ref = QStringLiteral("I%1").arg(++row);
            if (QLatin1String(f.literal) == QLatin1String("NULL")) {
                EXPECT_FALSE(cells.contains(ref));
                continue;
            }
            // A text-declared column reads each stored form by its text rule, so truthAsText is
            // expected there instead of truth.
            const bool expected = testkit::isTextDeclaration(declaration) ? f.truthAsText : f.truth;
            ASSERT_TRUE(cells.contains(ref));
            EXPECT_EQ(cells[ref].type, QStringLiteral("b"));
            EXPECT_EQ(cells[ref].value, expected ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
}

// The number columns hold each stored form as the grid and the
// meta-analysis read it, whatever the file declares them with: a number as
// itself (a negative Total N too, as the file holds it), anything else
// leaves the cell empty, and a value that was not Null is named with its
// reason.
TEST(WorkbookExportOfOtherToolsFile, NumbersAreReadByTheOneRule)
{
    QTemporaryDir dir;
    // The field is found by its position in studyColumns and turned into a column letter. An
    // unknown name fails the test and gives an empty letter.
    const auto letter = [](const char* name) {
        const std::vector<Column>& columns = studyColumns();
        for (size_t i = 0; i < columns.size(); ++i)
            if (qstrcmp(columns[i].name, name) == 0)
                return columnName(int(i) + 1);
        ADD_FAILURE() << "no column " << name;
        return QString();
    };
    const char* const fields[] = {"Cohen's D", "Total N"};
    for (const char* declaration : testkit::kNumberDeclarations) {
        SCOPED_TRACE(declaration);
        const QString db = dir.filePath(QStringLiteral("numbers %1.met").arg(QLatin1String(declaration)));
        QString create = createStudyTable();
        for (const char* field : fields) {
            const QString own = QStringLiteral("[%1] double").arg(QLatin1String(field));
            ASSERT_TRUE(create.contains(own));
            // Both number fields take the declaration under test in place of double.
            create.replace(own, QStringLiteral("[%1] %2").arg(QLatin1String(field), QLatin1String(declaration)));
        }
        QStringList statements{create};
        int id = 0;
        for (const testkit::StoredNumberForm& f : testkit::kStoredNumberForms)
            statements << insertStudy({{"Study ID", QString::number(++id)},
                                       {"Cohen's D", QLatin1String(f.literal)},
                                       {"Total N", QLatin1String(f.literal)}});
        makeDatabase(db, statements);
        const QString xlsx = dir.filePath(QStringLiteral("numbers %1.xlsx").arg(QLatin1String(declaration)));
        QStringList leftEmpty;
        WorkbookExportHooks hooks;
        hooks.fieldsLeftEmpty = [&](const QStringList& named) { leftEmpty = named; };
        ASSERT_EQ(exportWorkbook(db, xlsx, hooks), WorkbookSave::Saved);
        const auto cells = Workbook(xlsx).cells(QStringLiteral("data"));
        int row = 1;
        for (const testkit::StoredNumberForm& f : testkit::kStoredNumberForms) {
            SCOPED_TRACE(f.literal);
            ++row;
            for (const char* field : fields) {
                const QString ref = letter(field) + QString::number(row);
                // filter keeps only the entries about this row and field. Each field that was not
                // Null but is left empty must be named once.
                const QStringList named =
                    leftEmpty.filter(QStringLiteral("data, row %1, field %2: ").arg(row).arg(QLatin1String(field)));
                if (f.missing()) {
                    EXPECT_FALSE(cells.contains(ref)) << field << " holds " << cells[ref].value.toStdString();
                    EXPECT_EQ(named.size(), QLatin1String(f.literal) == QLatin1String("NULL") ? 0 : 1) << field;
                    continue;
                }
                ASSERT_TRUE(cells.contains(ref)) << field;
                EXPECT_EQ(cells[ref].type, QString()) << field;
                // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place.
                EXPECT_DOUBLE_EQ(cells[ref].value.toDouble(), f.number) << field;
                EXPECT_TRUE(named.isEmpty()) << named.join(QLatin1Char('|')).toStdString();
            }
        }
        // The test relies on the seventh stored form, in row 8, being the text '1e3x'. It must be
        // named as a text that is not a number.
        EXPECT_TRUE(leftEmpty.contains(QStringLiteral("data, row 8, field Cohen's D: a text that is not a number "
                                                      "('1e3x')")))
            << leftEmpty.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace

// A database left half written by a killed process is exported as last
// committed.
TEST_F(WorkbookExportTest, ATornDatabaseIsExportedAsLastCommitted)
{
    const QString db = path(QStringLiteral("torn.met"));
    // The database holds 3,000 rows as last committed. The value columns are read from rows 2 to
    // 3,001.
    makeTornDatabase(db, 3000);
    const QString xlsx = path(QStringLiteral("torn.xlsx"));
    ASSERT_EQ(exportWorkbook(db, xlsx, {}), WorkbookSave::Saved);
    const auto t = Workbook(xlsx).cells(QStringLiteral("t"));
    int olds = 0;
    // A missing cell reads as an empty value and is not counted. Every row must show its old,
    // committed value.
    for (int row = 2; row <= 3001; ++row)
        olds += t.value(QStringLiteral("B%1").arg(row)).value.startsWith(QLatin1String("old")) ? 1 : 0;
    EXPECT_EQ(olds, 3000);
}
