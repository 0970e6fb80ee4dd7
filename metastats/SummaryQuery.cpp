#include "metastats/SummaryQuery.h"

#include "platform/Connection.h"
#include "platform/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace metastats {

namespace {

// The query could not be run on the study database.
constexpr int kErrQuery = 3078;

} // namespace

bool SummaryColumn::isCount() const { return qstrcmp(aggregate, "COUNT") == 0; }

const std::vector<SummaryColumn>& summaryColumns()
{
    static const std::vector<SummaryColumn> columns = {
        {"Expr1", "AVG", "Cohen's D", "txtMeanCohen"},
        {"Expr2", "MIN", "Cohen's D", "txtDMin"},
        {"Expr3", "MAX", "Cohen's D", "txtDMax"},
        {"Expr4", "AVG", "Total N", "txtNMean"},
        {"Expr5", "MIN", "Total N", "txtNMin"},
        {"Expr6", "MAX", "Total N", "txtNMax"},
        {"Expr7", "AVG", "SD 1", "txtSD1Mean"},
        {"Expr8", "MIN", "SD 1", "txtSD1Min"},
        {"Expr9", "MAX", "SD 1", "txtSD1Max"},
        {"Expr10", "AVG", "SD 2", "txtSD2Mean"},
        {"Expr11", "MIN", "SD 2", "txtSD2Min"},
        {"Expr12", "MAX", "SD 2", "txtSD2Max"},
        {"Expr13", "AVG", "Used SD", "txtSDUsedMean"},
        {"Expr14", "MIN", "Used SD", "txtSDUsedMin"},
        {"Expr15", "MAX", "Used SD", "txtSDUsedMax"},
        {"Expr16", "AVG", "Mean Difference", "txtMeanDiffMean"},
        {"Expr17", "MIN", "Mean Difference", "txtMeanDiffMin"},
        {"Expr18", "MAX", "Mean Difference", "txtMeanDiffMax"},
        {"Expr19", "COUNT", "Cohen's D", "txtDStat"},
        {"Expr53", "SUM", "Cohen's D", "txtTotalD"},
        {"Expr54", "SUM", "Hedges' G", "txtTotalG"},
        {"Expr20", "COUNT", "Total N", "txtNStat"},
        {"Expr21", "COUNT", "SD 1", "txtSD1Stat"},
        {"Expr22", "COUNT", "SD 2", "txtSD2Stat"},
        {"Expr23", "COUNT", "Used SD", "txtSDUsedStat"},
        {"Expr24", "AVG", "Experimental / Group 1 Mean", "txtT1Mean"},
        {"Expr25", "MIN", "Experimental / Group 1 Mean", "txtT1Min"},
        {"Expr26", "MAX", "Experimental / Group 1 Mean", "txtT1Max"},
        {"Expr27", "AVG", "Control / Group 2 Mean", "txtT2Mean"},
        {"Expr28", "MIN", "Control / Group 2 Mean", "txtT2Min"},
        {"Expr29", "MAX", "Control / Group 2 Mean", "txtT2Max"},
        {"Expr30", "COUNT", "Experimental / Group 1 Mean", "txtT1Stat"},
        {"Expr31", "COUNT", "Control / Group 2 Mean", "txtT2Stat"},
        {"Expr32", "COUNT", "Mean Difference", "txtMeanDiffStat"},
        {"Expr33", "AVG", "Cohen -95", "txtMeanNeg95"},
        {"Expr34", "MIN", "Cohen -95", "txtMinNeg95"},
        {"Expr35", "MAX", "Cohen -95", "txtMaxNeg95"},
        {"Expr36", "COUNT", "Cohen -95", "txtNeg95Stat"},
        {"Expr37", "AVG", "Cohen +95", "txtMeanPlus95"},
        {"Expr38", "MIN", "Cohen +95", "txtMinPlus95"},
        {"Expr39", "MAX", "Cohen +95", "txtMaxPlus95"},
        {"Expr40", "COUNT", "Cohen +95", "txtPlus95Stat"},
        {"Expr41", "AVG", "Hedges' G", "txtMeanG"},
        {"Expr42", "COUNT", "Hedges' G", "txtMeanGStat"},
        {"Expr43", "AVG", "Hedges' -95", "txtMeanGNeg95"},
        {"Expr44", "COUNT", "Hedges' -95", "txtGNeg95Stat"},
        {"Expr45", "AVG", "Hedges' +95", "txtMeanGPlus95"},
        {"Expr46", "COUNT", "Hedges' +95", "txtGPlus95Stat"},
        {"Expr47", "AVG", "Hedges' SD", "txtMeanGSD"},
        {"Expr48", "COUNT", "Hedges' SD", "txtGSDStat"},
        {"Expr49", "SUM", "Total N", "txtTotalNSummary"},
        {"Expr50", "AVG", "Z Statistic", "txtMeanZ"},
        {"Expr51", "COUNT", "Z Statistic", "txtMeanZStat"},
        {"Expr52", "SUM", "Z Statistic", "txtSumZ"},
    };
    return columns;
}

QString summarySql(bool byMeasure, platform::FieldType measureType)
{
    QStringList items;
    // Each value by the one rule of a stored number (a text only when it is
    // wholly a number, never a blob, a sample size never below 0), so that
    // the aggregates count what the steps and the grid read.
    for (const SummaryColumn& c : summaryColumns()) {
        const QString field = QLatin1String(c.field);
        items << QStringLiteral("%1(%2) AS %3")
                     .arg(QLatin1String(c.aggregate),
                          platform::storedNumberSql(QLatin1Char('`') + field + QLatin1Char('`'), numberKindOf(field)),
                          QLatin1String(c.expr));
    }
    // Include by the one rule the steps read it with (storedTruth): any
    // number other than 0 (this program stores -1, other tools 1), text only
    // as the number it reads as, never a blob, whatever the declared type.
    QString sql = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM data WHERE ") +
                  platform::storedTruthSql(QStringLiteral("`Include`"));
    // The measure by the steps' own comparison, the stored value read as the
    // steps read it: a number or a blob stored by another tool as its text,
    // text that is not UTF-8 as the recordset decodes it.
    if (byMeasure)
        sql += QStringLiteral(" AND ") + platform::storedTextMatchesSql(QStringLiteral("`Measure Used`"), measureType);
    return sql;
}

QSqlRecord readSummary(platform::Connection& connection, const QString& measure, platform::FieldType measureType)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    const bool byMeasure = !measure.isEmpty();
    bool ok = query.prepare(summarySql(byMeasure, measureType));
    if (ok && byMeasure)
        query.addBindValue(measure);
    if (!ok || !query.exec() || !query.next())
        throw platform::RuntimeError(kErrQuery, QStringLiteral("The summary of the studies cannot be read: ") +
                                                    query.lastError().text());
    return query.record();
}

} // namespace metastats
