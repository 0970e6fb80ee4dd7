#pragma once
// The file-name globs of shared-mime-info: read from a folder's compiled
// globs2 file or from its package files, and matched against a file name.
#include <QList>
#include <QString>

namespace platform::filetypes {

// One glob: a pattern, the MIME type it gives, its weight (50 when none is
// given) and whether letter case counts.
struct Glob {
    int weight = 50;
    QString type;
    QString pattern;
    bool caseSensitive = false;
};

// The compiled globs file, "weight:type:pattern[:flags]" a line ("cs" among
// the flags: letter case counts); comments, blank and short lines skipped.
// None when the file cannot be read.
QList<Glob> readGlobs2(const QString& path);
// The globs of the package files (*.xml) of a folder, file by file in the
// order of their names: each <glob> of a <mime-type> with its pattern,
// weight and case-sensitive attributes.
QList<Glob> readPackages(const QString& packagesDir);
// Whether the glob matches the whole file name: "*.ext" by its ending, a
// pattern without wildcards by the whole name, any other as a wildcard pattern ("*", "?", "[...]"); without regard
// to letter case unless the glob says so.
bool globMatches(const Glob& g, const QString& fileName);

} // namespace platform::filetypes
