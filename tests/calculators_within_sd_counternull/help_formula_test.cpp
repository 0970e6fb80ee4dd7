// The help page's formulas of the within-subjects window, read as a person
// reads them and worked out with the window's numbers: each gives what the
// window shows.
#include "calculators/WithinES.h"
#include "calculators/frmWithinES.h"
#include "platform/Numbers.h"
#include "platform/StatComponent.h"

#include <QFile>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

// A formula as the help page writes it: numbers, one-letter names with an
// optional subscript digit, + − · / and a written-out product (2r, n(...)),
// the square ², the root √ and the pair of limits ∓ (lower: −, upper: +).
class HelpFormula {
public:
    // The sign chooses the limit that ∓ gives: −1 subtracts the term after it (lower limit), +1
    // adds it (upper limit).
    HelpFormula(const QString& text, const QMap<QString, double>& names, int sign)
        : text_(text), names_(names), sign_(sign)
    {
    }

    // Reads the whole text as one sum; anything left unread after it throws, so a formula the
    // reader cannot follow fails rather than giving a partial value.
    double value()
    {
        const double v = sum();
        skipBlanks();
        if (at_ < text_.size())
            throw std::runtime_error("unread: " + text_.mid(at_).toStdString());
        return v;
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && text_.at(at_).isSpace())
            ++at_;
    }
    // At the end of the text this returns a null QChar, which matches no operator, digit or
    // letter, so every loop below stops there.
    QChar peek()
    {
        skipBlanks();
        return at_ < text_.size() ? text_.at(at_) : QChar();
    }
    // A factor written directly after another means a product, as in "2r" or "n(…)", so a digit,
    // letter, "(" or √ continues the product.
    bool startsFactor()
    {
        const QChar c = peek();
        return c.isDigit() || c.isLetter() || c == QLatin1Char('(') || c == QChar(0x221A);
    }

    // Left to right: "a − b − c" is (a − b) − c. Both the ASCII hyphen and U+2212 subtract. A
    // minus at the very start reaches primary() and throws, since no unary minus is read.
    double sum()
    {
        double v = product();
        for (;;) {
            const QChar c = peek();
            if (c == QLatin1Char('+')) {
                ++at_;
                v += product();
            } else if (c == QChar(0x2212) || c == QLatin1Char('-')) {
                ++at_;
                v -= product();
            } else if (c == QChar(0x2213)) {   // ∓
                ++at_;
                v += sign_ * product();
            } else {
                return v;
            }
        }
    }

    // The middle dot, "/" and an implied product share one level and group to the left, so "a/b·c"
    // is (a/b)·c and "a/2r" is (a/2)·r.
    double product()
    {
        double v = power();
        for (;;) {
            const QChar c = peek();
            if (c == QChar(0x00B7)) {
                ++at_;
                v *= power();
            } else if (c == QLatin1Char('/')) {
                ++at_;
                v /= power();
            } else if (startsFactor()) {
                v *= power();
            } else {
                return v;
            }
        }
    }

    // Each ² squares what is read so far, so "x²²" is x to the fourth.
    double power()
    {
        double v = primary();
        while (peek() == QChar(0x00B2)) {
            ++at_;
            v *= v;
        }
        return v;
    }

    // √ takes a power, so "√n²" is the root of n², and "√n·2" is 2√n because the root stops before
    // the middle dot; a root over more needs parentheses.
    double primary()
    {
        const QChar c = peek();
        if (c == QChar(0x221A)) {
            ++at_;
            return std::sqrt(power());
        }
        if (c == QLatin1Char('(')) {
            ++at_;
            const double v = sum();
            if (peek() != QLatin1Char(')'))
                throw std::runtime_error("no ) in " + text_.toStdString());
            ++at_;
            return v;
        }
        if (c.isDigit()) {
            const int from = at_;
            while (at_ < text_.size() && (text_.at(at_).isDigit() || text_.at(at_) == QLatin1Char('.')))
                ++at_;
            return text_.mid(from, at_ - from).toDouble();
        }
        // A name is one letter with an optional subscript ₁ or ₂, so "s₁" and "s" are different
        // names; a name not in the map throws.
        if (c.isLetter()) {
            QString name(c);
            ++at_;
            if (at_ < text_.size() && (text_.at(at_) == QChar(0x2081) || text_.at(at_) == QChar(0x2082)))
                name += text_.at(at_++);
            if (!names_.contains(name))
                throw std::runtime_error("unknown name " + name.toStdString());
            return names_.value(name);
        }
        throw std::runtime_error("cannot read " + text_.mid(at_).toStdString());
    }

    QString text_;
    QMap<QString, double> names_;
    int sign_;
    // Reading position in text_; every step moves it forward, and value() checks that it reaches
    // the end.
    int at_ = 0;
};

// The lines of the help page's section on the within-subjects window.
QStringList helpSection()
{
    // SUITE_SOURCE_DIR comes from the build; an unreadable file gives no lines, which the tests
    // assert against.
    QFile f(QStringLiteral(SUITE_SOURCE_DIR "/help/Tarvoss.html"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString page = QString::fromUtf8(f.readAll());
    // The section runs from the window's heading to the first "</span>" after it; with the tags
    // stripped, each source line holds one formula or note.
    const int from = page.indexOf(QStringLiteral("(within subjects)</h3>"));
    const int to = page.indexOf(QStringLiteral("</span>"), from);
    if (from < 0 || to < 0)
        return {};
    QString section = page.mid(from, to - from);
    section.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return section.split(QLatin1Char('\n'));
}

// The formula of the line that begins with the lead, up to the first comma
// that ends it (what follows names its terms).
QString formulaOf(const QStringList& lines, const QString& lead)
{
    // The first line that starts with the lead wins, and only the text before the first ", " is
    // kept: "lead X, with Y" gives "X". No such line gives an empty string.
    for (const QString& line : lines)
        if (line.startsWith(lead))
            return line.mid(lead.size()).section(QStringLiteral(", "), 0, 0).trimmed();
    return {};
}

TEST(HelpFormulas, WithinSubjectsFormulasGiveWhatTheWindowShows)
{
    const QStringList lines = helpSection();
    ASSERT_FALSE(lines.isEmpty());
    const QString dFormula = formulaOf(lines, QStringLiteral("d = "));
    const QString independent = formulaOf(lines, QStringLiteral("independent-samples interval: "));
    const QString dependent = formulaOf(lines, QStringLiteral("dependent-samples interval: "));
    // Each formula must be found on the page, or the page and this test have parted.
    ASSERT_FALSE(dFormula.isEmpty());
    ASSERT_FALSE(independent.isEmpty());
    ASSERT_FALSE(dependent.isEmpty());

    struct Case {
        const char *r, *t, *n, *sd1, *sd2;
    };
    // Standard deviations apart from 1, so that r and r·s₁·s₂ differ.
    const Case cases[] = {
        {"0.5", "2", "10", "4", "6"},     {"0.8", "3.1", "25", "12.5", "9"}, {"0.3", "-1.7", "40", "0.4", "0.7"},
        {"0.95", "5", "8", "15", "15"},   {"0.1", "0.6", "120", "2", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("r ") + c.r + " t " + c.t + " n " + c.n + " sd " + c.sd1 + " " + c.sd2);
        const calculators::Outcome out = calculators::withinEffectSize(
            {QString::fromLatin1(c.r), QString::fromLatin1(c.t), QString::fromLatin1(c.n), QString::fromLatin1(c.sd1),
             QString::fromLatin1(c.sd2), true});
        ASSERT_TRUE(out.message.isEmpty()) << out.message.toStdString();
        // Names the formulas use, with the numbers parsed the same way as the strings handed to
        // the window.
        QMap<QString, double> names{{QStringLiteral("r"), std::atof(c.r)},
                                    {QStringLiteral("t"), std::atof(c.t)},
                                    {QStringLiteral("n"), std::atof(c.n)},
                                    {QStringLiteral("s\u2081"), std::atof(c.sd1)},
                                    {QStringLiteral("s\u2082"), std::atof(c.sd2)}};
        // c is the value TInverse gives for 0.05 with n − 1 degrees of freedom.
        names[QStringLiteral("c")] =
            platform::StatDistributions::instance().TInverse(0.05, std::atof(c.n) - 1, 2);
        // d comes from the page's own formula and is then added as a name, because both interval
        // formulas use it.
        const double d = HelpFormula(dFormula, names, 1).value();
        names[QStringLiteral("d")] = d;
        // d is compared at 5 decimals and each limit at 2, as the window's boxes are compared
        // here.
        EXPECT_EQ(platform::roundText(d, 5).toStdString(), out.text(QStringLiteral("txtD")).toStdString());
        const struct {
            const QString& formula;
            const char* lower;
            const char* upper;
        } intervals[] = {{independent, "txtMinus95", "txtPlus95"},
                         {dependent, "txtWithinMinus95", "txtWithinPlus95"}};
        for (const auto& i : intervals) {
            SCOPED_TRACE(i.formula.toStdString());
            // One formula gives both limits: sign −1 makes ∓ subtract for the lower box, +1 makes
            // it add for the upper.
            EXPECT_EQ(platform::roundText(HelpFormula(i.formula, names, -1).value(), 2).toStdString(),
                      out.text(QString::fromLatin1(i.lower)).toStdString());
            EXPECT_EQ(platform::roundText(HelpFormula(i.formula, names, 1).value(), 2).toStdString(),
                      out.text(QString::fromLatin1(i.upper)).toStdString());
        }
    }
}

// The window's picture of the dependent-samples interval has the help
// page's radicand: both worked out with the same numbers give one value.
TEST(HelpFormulas, TheWindowsPictureHasTheHelpPagesRadicand)
{
    auto w = std::make_unique<calculators::frmWithinES>();
    // The picture is a label whose HTML text draws the root's radicand under an overlined span;
    // that span's content is what gets compared.
    auto* picture = w->findChild<QLabel*>(QStringLiteral("PicWithin"));
    ASSERT_NE(picture, nullptr);
    const QRegularExpressionMatch under =
        QRegularExpression(QStringLiteral("overline\">(.*)</span>")).match(picture->text());
    ASSERT_TRUE(under.hasMatch()) << picture->text().toStdString();
    QString shown = under.captured(1);
    const std::pair<const char*, const char*> entities[] = {
        {"&#8321;", "\u2081"}, {"&#8322;", "\u2082"}, {"&sup2;", "\u00B2"}, {"&minus;", "\u2212"},
        {"&middot;", "\u00B7"}, {"sd", "s"}};
    // Tags are removed before the entities are replaced, and "sd" becomes "s" so the picture's
    // names read as the page's s₁ and s₂.
    shown.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    for (const auto& [entity, character] : entities)
        shown.replace(QString::fromUtf8(entity), QString::fromUtf8(character));

    // The help page's radicand: what the root of its formula stands over.
    const QString help = formulaOf(helpSection(), QStringLiteral("dependent-samples interval: "));
    const int root = help.indexOf(QChar(0x221A));
    ASSERT_GE(root, 0) << help.toStdString();
    // The radicand runs from just after √ to the parenthesis that brings depth back to zero, e.g.
    // "√(a(b)c)d" gives "(a(b)c)". A single letter after √ gives that letter alone.
    int depth = 0, end = root + 1;
    do {
        depth += help.at(end) == QLatin1Char('(') ? 1 : help.at(end) == QLatin1Char(')') ? -1 : 0;
        ++end;
    } while (depth > 0 && end < help.size());
    const QString radicand = help.mid(root + 1, end - root - 1);

    // Only r, n, s₁ and s₂ are named, so a radicand using any other name throws instead of
    // matching.
    const QMap<QString, double> names{{QStringLiteral("r"), 0.6},
                                      {QStringLiteral("n"), 20},
                                      {QStringLiteral("s\u2081"), 3},
                                      {QStringLiteral("s\u2082"), 7}};
    // One set of numbers gives one value to both; a mismatch prints both texts.
    EXPECT_DOUBLE_EQ(HelpFormula(shown, names, 1).value(), HelpFormula(radicand, names, 1).value())
        << shown.toStdString() << " | " << radicand.toStdString();
}

} // namespace
