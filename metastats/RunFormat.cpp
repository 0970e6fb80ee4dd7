/*
 * Turns a run's values into shown text: summary values with five decimals after half-to-even
 * rounding, counts as whole numbers, Null as empty, and run-time errors as the "Code Gen Error"
 * box text.
 */
#include "metastats/RunFormat.h"

#include "platform/Numbers.h"

#include <charconv>
#include <limits>

namespace metastats {

using platform::roundHalfEven;

QString fixedFive(double v)
{
    const double r = roundHalfEven(v, 5);   // raises for an infinity or a NaN
    // Room for every digit of the largest finite double in fixed form, plus sign, point and five
    // decimals.
    char buf[std::numeric_limits<double>::max_exponent10 + 32];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 5);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

QString summaryText(const SummaryColumn& column, const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (column.isCount())
        return QString::number(value.toLongLong());
    return fixedFive(value.toDouble());
}
QString codeGenErrorText(int number, const QString& description)
{
    return QStringLiteral("    Error No. ") + QString::number(number) + QStringLiteral(" \r\n") + description;
}
} // namespace metastats
