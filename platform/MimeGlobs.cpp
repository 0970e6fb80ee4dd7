/*
 * Reads shared-mime-info glob rules into Glob values and tests one glob against a file name. There
 * are two sources: the compiled globs2 text file, cut line by line into colon-separated fields, or
 * the package XML files of a folder, walked element by element. Either reader gives an empty list
 * when nothing can be read. globMatches takes one Glob from either list and is independent of how
 * it was read.
 */
#include "platform/MimeGlobs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringTokenizer>
#include <QXmlStreamReader>

namespace platform::filetypes {

// Read as a whole and cut up in place: the system's file has over a
// thousand lines and is read each time a program starts.
QList<Glob> readGlobs2(const QString& path)
{
    QList<Glob> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // The whole file is decoded from UTF-8 once; each line and field is then a view into that
    // text, and only the type and pattern are copied out.
    const QString text = QString::fromUtf8(f.readAll());
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Only the first four fields are kept, but count goes on counting: "50:text/plain:*.txt"
        // gives count 3 and no flags, and a line with only two fields is dropped below.
        QStringView parts[4];
        int count = 0;
        for (QStringView part : QStringTokenizer(line, u':')) {
            if (count < 4)
                parts[count] = part;
            ++count;
        }
        if (count < 3)
            continue;
        Glob g;
        // A weight that is not a number gives 0.
        g.weight = parts[0].toInt();
        g.type = parts[1].toString();
        g.pattern = parts[2].toString();
        if (count > 3)
            for (QStringView flag : QStringTokenizer(parts[3], u','))
                if (flag == u"cs")
                    g.caseSensitive = true;
        out << g;
    }
    return out;
}

QList<Glob> readPackages(const QString& packagesDir)
{
    QList<Glob> out;
    const QDir dir(packagesDir);
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&f);
        // The type of the latest <mime-type> opened in this file; a <glob> met before any such
        // element is skipped.
        QString type;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("mime-type")) {
                type = xml.attributes().value(QLatin1String("type")).toString();
            } else if (xml.name() == QLatin1String("glob") && !type.isEmpty()) {
                Glob g;
                g.type = type;
                g.pattern = xml.attributes().value(QLatin1String("pattern")).toString();
                const auto w = xml.attributes().value(QLatin1String("weight"));
                // Without a weight attribute the glob keeps its default of 50.
                if (!w.isEmpty())
                    g.weight = w.toInt();
                g.caseSensitive = xml.attributes().value(QLatin1String("case-sensitive")) == QLatin1String("true");
                if (!g.pattern.isEmpty())
                    out << g;
            }
        }
    }
    return out;
}

bool globMatches(const Glob& g, const QString& fileName)
{
    const Qt::CaseSensitivity cs = g.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto wild = [](QStringView t) {
        for (QChar c : t)
            if (c == u'*' || c == u'?' || c == u'[')
                return true;
        return false;
    };
    const QStringView rest = QStringView(g.pattern).mid(1);
    if (g.pattern.startsWith(QLatin1Char('*')) && !wild(rest))
        return fileName.size() > rest.size() - 1 && fileName.endsWith(rest, cs);
    if (!wild(g.pattern))
        return fileName.compare(g.pattern, cs) == 0;
    QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
        g.pattern, QRegularExpression::UnanchoredWildcardConversion));
    // The unanchored conversion is wrapped in \A(?:...)\z so that the expression must cover the
    // whole name, not just some part of it.
    re.setPattern(QLatin1String("\\A(?:") + re.pattern() + QLatin1String(")\\z"));
    if (!g.caseSensitive)
        re.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

} // namespace platform::filetypes
