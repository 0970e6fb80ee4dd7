#pragma once
// The one way a file is saved. A save that fails at any step leaves the old
// file as it was, byte for byte, and nothing else behind, and says which
// file failed and why.
//
// What a save keeps. The new content normally goes to a new file in the
// same folder, which takes the file's name only once every byte of it is
// known to be on the disk; that new file is given the old file's mode,
// owner and group, so the file keeps all three. Where such a rename would
// not keep the file what it was, the content is written into the file
// itself instead, which then keeps its inode and with it its mode, owner,
// group, other hard links, access lists and extended attributes: a file
// with other hard links, a file whose owner or group a new file of this
// user cannot take (another user's file in a shared or sticky folder), a
// file in a folder the user may not give names in. Such a save is
// journalled: before it writes the file, the old content goes into an undo
// copy beside it (in the user's temporary folder when the file's folder
// takes no new names) that names the file by its whole path, device and
// inode, and is synced; any failure writes the old content back, and the
// copy is removed only once the file holds the new content whole on the
// disk. A save cut off by a kill or a power cut is undone when the file is
// next opened or saved (restoreInterruptedSave). A file replaced by a rename
// loses its access lists and extended attributes.
//
// The save's own files have names no user or other program gives a file
// (".<12 hexadecimal digits>.<6 letters>.new", ".old" and ".undo"), which do
// not grow with the file's name, so that every name the file system takes
// can be saved. A save holds a lock on each of them while it runs; what a
// stopped save left is removed by the next save of the same file, only
// while that save holds the lock itself, and only when it is the user's.
#include "platform/Errors.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// Why a file was not written: the file, and the system's cause.
struct FileWriteFailure {
    QString path;    // the file as it was named
    int error = 0;   // errno of the step that failed
    QString cause;   // the system's words for it (strerror), or the cause in words

    // "The file <path> could not be saved: <cause>."
    QString description() const;
    // The failure as a run-time error: numbered as the runtime numbers its
    // cause (61 for a full disk, 70 for a refused permission, 76 for a folder
    // that does not exist, 58 for a name already taken, 75 otherwise), its
    // description the one above.
    RuntimeError toError() const;
};

enum class FileReplaceMode {
    // An existing file is replaced; a link of that name is followed and the
    // file it names replaced. A file the user may not write is refused.
    Replace,
    // An existing file or link of that name is replaced itself, never followed
    // and never written into: always by a rename.
    ReplaceNoFollow,
    // The file must not exist yet: a file or link of that name is refused
    // ("File exists"), also one that appears while the new file is written.
    CreateNew,
};

struct FileReplaceOptions {
    FileReplaceMode mode = FileReplaceMode::Replace;
    // The new file's permissions; -1: those of the file replaced, or for a
    // new file read and write for everyone the user's umask allows. A file
    // written in place keeps its own.
    int permissions = -1;
    // Whether the folder is synced once the new file has taken the name, so
    // that the change of name itself outlasts a power cut. Without it the
    // new file is still whole on the disk, and after a power cut the name
    // gives the new file or the old one, whole: for a store of small
    // preferences that a power cut may take back to the last change (the
    // settings store), where the sync would cost more than it keeps.
    bool syncFolder = true;
};

// Writes the new file's content: `fd` is the new file, open for writing, and
// `tempPath` its name. Returns 0, or the errno of the write that failed. A
// content writer may also throw; the new file is then removed and the
// exception goes on.
using FileContentWriter = std::function<int(int fd, const QString& tempPath)>;

// Saves `path`: makes a new file beside it, writes the content, syncs it to
// the disk and closes it (each result checked), then puts it in place of the
// old file in one step (a rename; for CreateNew a link, which never replaces
// a file) and syncs the folder; or, where a rename would not keep the file
// what it was (see above; only in Replace mode), writes the content into the
// file itself. On any failure the save's own files are removed and the old
// file is there as it was; the failure is returned, and says so when one of
// the save's files could not be removed. A folder whose sync fails after
// the rename gives the old file back under its name (the failure is
// returned); on a file system without hard links, where the old file keeps
// no second name to give back, the new file, synced whole, stays in its
// place and the save counts as done.
[[nodiscard]] std::optional<FileWriteFailure> replaceFile(const QString& path, const FileContentWriter& content,
                                                          const FileReplaceOptions& options = {});
[[nodiscard]] std::optional<FileWriteFailure> replaceFile(const QString& path, const QByteArray& bytes,
                                                          const FileReplaceOptions& options = {});

// Writes all `size` bytes to `fd`: 0, or the errno of the write that failed
// (ENOSPC for a write that wrote nothing).
int writeAll(int fd, const char* data, qint64 size);

// Looks for what an in-place save of `path` that was cut off (a kill, a
// power cut) left: an undo copy of the file's old content that no running
// save holds. A whole copy of this very file is written back into it, as a
// database rolls back a journal it finds, and the person is told in one
// message naming the file, once the event that is running is over; a copy
// that is not whole (its save never touched the file) is removed. Returns
// the failure when the old content could not be written back: the file may
// then be torn, and the copy is kept and named in the cause. Every open of
// a file the programs read and every save call this first.
std::optional<FileWriteFailure> restoreInterruptedSave(const QString& path);

// Removes what stopped saves of `path` left beside it, as every save of it
// does first: for a caller that refuses to save (a name already taken).
void removeStoppedSaves(const QString& path);

// How a file that is to be written back was read.
enum class WholeRead {
    Whole,        // every byte of the file was read
    Missing,      // no file of that name (nor a link)
    Unreadable,   // a file that could not be read, or not to its end; a link
                  // to nothing; anything but a regular file (a folder, a fifo)
};
// Reads `path` into `bytes` (empty unless it was read whole): every read
// checked, to the end of the file, and the bytes read counted against the
// file's size. A file that is to be written back is changed only when it
// was read whole or is missing: written back from less, it would lose the
// rest.
WholeRead readWhole(const QString& path, QByteArray& bytes);

} // namespace platform
