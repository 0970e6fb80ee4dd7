// The one reading of a stored number: the same count in C++, in SQL, in the
// values a recordset reads and in its numbers, whatever the column is
// declared with; and no sample size below 0 written.
#include "platform/Errors.h"
#include "platform/Recordset.h"
#include "testkit/StoredNumberForms.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using platform::NumberKind;
using platform::Recordset;

namespace {

// The number a form should count as, NaN for missing.
double expected(const testkit::StoredNumberForm& f, NumberKind kind)
{
    return kind == NumberKind::SampleSize && f.negative() ? NAN : f.number;
}

void expectCounts(const std::optional<double>& got, double want, const char* where)
{
    if (std::isnan(want)) {
        EXPECT_FALSE(got.has_value()) << where << " gives " << got.value_or(0);
        return;
    }
    ASSERT_TRUE(got.has_value()) << where << " gives missing";
    // As SQLite converts a text on storing it, or as the program reads it.
    EXPECT_DOUBLE_EQ(*got, want) << where;
}

std::optional<double> fromSql(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    EXPECT_EQ(v.typeId(), QMetaType::Double);
    return v.toDouble();
}

class StoredNumber : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn = std::make_shared<platform::Connection>();
        conn->create(dir.filePath(QStringLiteral("numbers.met")));
    }
    // A table `numbers` whose column `Value` is declared `declaration`, one
    // row per form in the order of the table.
    void makeTable(const char* declaration)
    {
        conn->execute(QStringLiteral("DROP TABLE IF EXISTS numbers"));
        conn->execute(QStringLiteral("CREATE TABLE numbers (\"Value\" %1, \"Form\" INTEGER)")
                          .arg(QLatin1String(declaration)));
        int form = 0;
        for (const testkit::StoredNumberForm& f : testkit::kStoredNumberForms)
            conn->execute(QStringLiteral("INSERT INTO numbers VALUES (%1, %2)").arg(QLatin1String(f.literal)).arg(form++));
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::Connection> conn;
};

} // namespace

// Every stored form counts as its number or as missing, the same in the
// C++ rule, in the SQL functions a query aggregates with, in a recordset's
// numbers and in the values a recordset reads for a number field (told or
// declared), for every declaration of the column.
TEST_F(StoredNumber, OneRuleInCppAndSqlForEveryFormAndDeclaration)
{
    const int forms = int(std::size(testkit::kStoredNumberForms));
    for (const char* declaration : testkit::kNumberDeclarations) {
        SCOPED_TRACE(declaration);
        makeTable(declaration);
        const QString sql = QStringLiteral("SELECT \"Value\", %1 AS Number, %2 AS SampleSize FROM numbers ORDER BY "
                                           "\"Form\"")
                                .arg(platform::storedNumberSql(QStringLiteral("\"Value\"")),
                                     platform::storedNumberSql(QStringLiteral("\"Value\""), NumberKind::SampleSize));
        Recordset told;   // told that Value is a number field, and a sample size
        told.setNumberFields({QStringLiteral("value")}, {QStringLiteral("VALUE")});
        told.open(conn, sql, QStringLiteral("numbers"));
        Recordset plain;   // as the column is declared
        plain.open(conn, sql, QStringLiteral("numbers"));
        ASSERT_EQ(told.recordCount(), forms);
        const bool declaredNumber = QLatin1String(declaration) == QLatin1String("DOUBLE");
        for (int i = 0; i < forms; ++i) {
            const testkit::StoredNumberForm& f = testkit::kStoredNumberForms[i];
            SCOPED_TRACE(f.literal);
            const QVariant stored = plain.valueAt(i, 0);
            for (NumberKind kind : {NumberKind::Any, NumberKind::SampleSize}) {
                const double want = expected(f, kind);
                expectCounts(platform::storedNumber(told.valueAt(i, 0), NumberKind::Any), f.number, "told value");
                expectCounts(told.numberAt(i, 0, kind), want, "told numberAt");
                expectCounts(plain.numberAt(i, 0, kind), want, "numberAt");
                expectCounts(fromSql(told.valueAt(i, kind == NumberKind::Any ? 1 : 2)), want, "SQL");
                if (declaredNumber)
                    expectCounts(platform::storedNumber(stored, kind), want, "declared value");
            }
            // A number field reads a number or Null, nothing else.
            const QVariant v = told.valueAt(i, 0);
            EXPECT_TRUE(v.isNull() || v.typeId() == QMetaType::Double) << v.typeName();
        }
    }
}

// What counts as a number is what a typed number is: the rule read straight
// from values as the program holds them, beside the SQL of the same values
// bound as parameters.
TEST_F(StoredNumber, ValuesAsHeldCountAsInSql)
{
    const struct {
        QVariant value;
        double number;
    } cases[] = {
        {QVariant(), NAN},
        {QVariant(qlonglong(-7)), -7},
        {QVariant(2.25), 2.25},
        {QVariant(std::numeric_limits<double>::infinity()), NAN},
        {QVariant(QStringLiteral("  4.5e1\t")), 45},
        {QVariant(QStringLiteral("4.5e1 x")), NAN},
        {QVariant(QStringLiteral("\u0661")), NAN},   // a digit of another script
        {QVariant(QStringLiteral("１２")), NAN},      // full-width digits
        {QVariant(QByteArray("12")), NAN},
        {QVariant(QString::fromUtf8("12\0", 3)), NAN},
    };
    QSqlQuery q(conn->database());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT stored_number(?), stored_sample_size(?)")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        q.bindValue(0, c.value);
        q.bindValue(1, c.value);
        ASSERT_TRUE(q.exec() && q.next());
        expectCounts(platform::storedNumber(c.value), c.number, "C++");
        expectCounts(fromSql(q.value(0)), c.number, "SQL");
        const double size = c.number < 0 ? NAN : c.number;
        expectCounts(platform::storedNumber(c.value, NumberKind::SampleSize), size, "C++ sample size");
        expectCounts(fromSql(q.value(1)), size, "SQL sample size");
    }
}

// A sample size below 0 is refused on every write, with the field and the
// value named; 0 and more are written. Nothing refused reaches the file.
TEST_F(StoredNumber, NoSampleSizeBelowZeroIsWritten)
{
    conn->execute(QStringLiteral("CREATE TABLE groups (\"Name\" TEXT, \"N\" DOUBLE, \"Mean\" DOUBLE)"));
    conn->execute(QStringLiteral("INSERT INTO groups VALUES ('a', 10, 1)"));
    Recordset rs;
    rs.setNumberFields({QStringLiteral("N"), QStringLiteral("Mean")}, {QStringLiteral("n")});
    rs.open(conn, QStringLiteral("SELECT [Name], [N], [Mean] FROM groups"), QStringLiteral("groups"));
    const auto stored = [this] {
        QSqlQuery q(conn->database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"N\" FROM groups")) && q.next());
        return q.value(0).toDouble();
    };
    const struct {
        QVariant typed;
        bool refused;
        double n;   // stored after
    } writes[] = {
        {QStringLiteral("-50"), true, 10},  {QStringLiteral(" -0.5 "), true, 10}, {-1.0, true, 10},
        {QStringLiteral("0"), false, 0},    {QStringLiteral("12"), false, 12},    {QStringLiteral("-0"), false, 0},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.typed.toString().toStdString());
        if (w.refused) {
            try {
                rs.setValue(1, w.typed);
                ADD_FAILURE() << "taken";
            } catch (const platform::RuntimeError& e) {
                EXPECT_EQ(e.number(), platform::ErrDbValue);
                EXPECT_EQ(e.description(), QStringLiteral("The value '%1' cannot be stored in the field 'N': a "
                                                          "sample size cannot be negative.")
                                               .arg(w.typed.toString()));
            }
            EXPECT_FALSE(rs.editPending());
        } else {
            rs.setValue(1, w.typed);
            rs.update();
        }
        EXPECT_EQ(stored(), w.n);
    }
    // Any other number field takes a negative number; so does one written
    // with many records at once, but not a sample size.
    rs.setValue(2, QStringLiteral("-3"));
    rs.update();
    EXPECT_THROW(rs.storeFields({1}, {0}, [](int, int) { return QVariant(-4.0); }), platform::RuntimeError);
    EXPECT_EQ(stored(), 0);
}

// A number typed into a number field that another tool declared a text
// column is stored with every digit it has, reads back as the same number,
// and a later write of the record meets no change by another user.
TEST_F(StoredNumber, ANumberWrittenIntoATextColumnKeepsItsDigits)
{
    conn->execute(QStringLiteral("CREATE TABLE groups (\"Name\" TEXT, \"SD\" TEXT)"));
    conn->execute(QStringLiteral("INSERT INTO groups VALUES ('a', '1')"));
    Recordset rs;
    rs.setNumberFields({QStringLiteral("SD")});
    rs.open(conn, QStringLiteral("SELECT [Name], [SD] FROM groups"), QStringLiteral("groups"));
    const auto stored = [this] {
        QSqlQuery q(conn->database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"SD\" FROM groups")) && q.next());
        return q.value(0);
    };
    rs.setValue(1, QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(rs.valueAt(0, 1), QVariant(0.30000000000000004));
    rs.update();
    EXPECT_EQ(stored(), QVariant(QStringLiteral("0.30000000000000004")));
    EXPECT_EQ(rs.valueAt(0, 1), QVariant(0.30000000000000004));
    rs.setValue(1, 11.905222543052886);
    rs.update();
    rs.setValue(0, QStringLiteral("b"));
    rs.update();
    EXPECT_EQ(stored(), QVariant(QStringLiteral("11.905222543052886")));
    rs.requery();
    EXPECT_EQ(rs.valueAt(0, 1), QVariant(11.905222543052886));
}
