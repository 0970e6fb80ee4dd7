/*
 * Copies one file to another block by block, calling back after each block so a progress display
 * can follow. A file that looks like a database goes through platform::backupDatabase; any other
 * file is written into platform::replaceFile, which puts the new file in place only if the
 * callback returns 0. isSameFile is checked before either path so a file is never copied onto
 * itself. The remaining helpers turn the copy's seconds, bytes and percentages into the texts the
 * progress display shows.
 */
#include "metadb/FileCopy.h"

#include "platform/DatabaseCopy.h"
#include "platform/Errors.h"
#include "platform/FileReplace.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace metadb {

namespace {

// At least two digits, the sign in front of them.
QString twoDigits(qint64 v)
{
    // The sign is taken off, the magnitude padded, then the sign put back: 7 gives "07", -5 gives
    // "-05", 123 stays "123".
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(2, QLatin1Char('0'));
    return v < 0 ? QStringLiteral("-") + digits : digits;
}

platform::RuntimeError fileError(int number, const QString& description, const QString& path)
{
    // Appends the path to the text: "File not found" with source C:\a.met gives "File not found:
    // C:\a.met".
    return {number, description + QStringLiteral(": ") + path};
}

} // namespace

bool isSameFile(const QString& a, const QString& b)
{
    // The error_code overloads report failure through ec instead of throwing, and exists is asked
    // first because equivalent fails when a path is missing; a destination not yet on disk then
    // falls through to the absolute-path comparison below.
    std::error_code ec;
    const std::filesystem::path pa(QFile::encodeName(a).toStdString());
    const std::filesystem::path pb(QFile::encodeName(b).toStdString());
    if (std::filesystem::exists(pb, ec) && std::filesystem::equivalent(pa, pb, ec))
        return true;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString FormatElapsed(double seconds)
{
    // The sign and the fraction go first: -65.9 gives 65, which becomes secs 5 and minutes 1, so
    // "1:05". Infinity or NaN is refused here, before any conversion.
    const double s = std::trunc(std::fabs(seconds));
    if (!std::isfinite(s))
        throw platform::errOverflow();
    const int secs = static_cast<int>(std::fmod(s, 60.0));
    const std::int16_t minutes = platform::cint(std::trunc(s / 60.0));
    return QString::number(minutes) + QLatin1Char(':') + twoDigits(secs);
}

QString TimeRemaining(const QString& currentPercentage, qint64 elapsedSeconds)
{
    try {
        // Text that is not a number raises RuntimeError, which the catch below turns into "Error";
        // the test !(p > 0) also sends NaN to "".
        const double p = platform::cdbl(currentPercentage);
        if (!(p > 0))
            return {};
        // Seconds per percent times the percent left. For 30 s at 25 %, r = 30 / 25 * 75 = 90, so
        // m = 1, hours 0, minutes 1, secs 90 % 60 = 30, giving "00:01:30".
        const double r = static_cast<double>(elapsedSeconds) / p * (100.0 - p);
        const std::int32_t m = platform::clng(std::trunc(r / 60.0));
        const std::int32_t hours = m / 60;
        const std::int32_t minutes = m % 60;
        const std::int32_t secs = platform::clng(r) % 60;   // clng rounds halves to even
        return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(secs);
    } catch (const platform::RuntimeError&) {
        return QStringLiteral("Error");
    }
}

int percentDone(qint64 done, qint64 total)
{
    // Guards the division below; with non-negative values the integer division rounds down, so 1
    // of 3 gives 33.
    if (total <= 0)
        return 0;
    return static_cast<int>((done * 100) / total);
}

QString rateText(qint64 bytes)
{
    // Counts tenths of 1,024 bytes, and the 512 rounds halves up: 256 gives (2560 + 512) / 1024 =
    // 3, so "0.3".
    const qint64 tenths = (bytes * 10 + 512) / 1024;
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

void copyFileInBlocks(const QString& source, const QString& destination, qint64 blockSize,
                      const std::function<void(const CopyBlock&)>& afterBlock)
{
    // A block of 0 or less could never move the copy forward, so it is refused before any file is
    // touched.
    if (blockSize <= 0)
        throw platform::errInvalidCall();
    const QFileInfo info(source);
    if (!info.exists() || info.isDir())
        throw fileError(platform::ErrFileNotFound, QStringLiteral("File not found"), source);
    if (QFileInfo(destination).isDir())
        throw fileError(platform::ErrPathFileAccess, QStringLiteral("The destination is a folder"), destination);
    // Checked before anything is opened for writing, so the source cannot be overwritten by its
    // own copy.
    if (isSameFile(source, destination))
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("The source file cannot be copied onto itself. "
                                                    "Please choose a different destination file."));

    if (platform::looksLikeDatabase(source)) {
        // A database is copied as it was last committed: SQLite's backup on
        // an open connection rolls back what a stopped program left half
        // written and keeps other users' writes out of the copy.
        platform::backupDatabase(source, destination, blockSize, true, [&](const platform::BackupStep& s) {
            if (afterBlock)
                afterBlock(CopyBlock{s.length, s.copied, s.total, s.last});
        });
        return;
    }

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw fileError(platform::ErrPathFileAccess, QStringLiteral("The source file cannot be read"), source);
    const qint64 total = in.size();
    if (total == 0)
        throw fileError(platform::ErrPathFileAccess, QStringLiteral("The source file is empty, there is nothing to copy"),
                        source);

    // Writes go to a new file beside the destination, which takes its place
    // only when whole and on the disk; on any failure the destination stays
    // as it was.
    std::vector<char> buffer(static_cast<size_t>(std::min(blockSize, total)));
    // The callback writes into fd and returns 0 on success; a nonzero error, or an exception,
    // means the destination keeps its old contents.
    const auto failed = platform::replaceFile(destination, [&](int fd, const QString&) {
        qint64 copied = 0;
        while (copied < total) {
            const qint64 left = total - copied;
            // Blocks are full until the rest fits: for 10 bytes in blocks of 4, the lengths are 4,
            // 4 and 2, and only the 2 is marked last.
            const bool last = blockSize >= left;
            const qint64 length = last ? left : blockSize;
            // A short read aborts the copy by throwing out of the callback.
            if (in.read(buffer.data(), length) != length)
                throw fileError(platform::ErrPathFileAccess, QStringLiteral("The source file cannot be read"), source);
            if (const int error = platform::writeAll(fd, buffer.data(), length))
                return error;
            copied += length;
            if (afterBlock)
                afterBlock(CopyBlock{length, copied, total, last});
        }
        return 0;
    });
    // The write failure replaceFile reports becomes the RuntimeError the caller receives.
    if (failed)
        throw failed->toError();
}

} // namespace metadb
