#pragma once
// A picture of the window the desktop has active, whichever program owns it,
// read from the screen with the frame its window manager gives it.
#include <QPixmap>

namespace platform {

struct ActiveWindowPicture {
    enum class Status {
        Taken,         // the picture holds the active window, frame included
        NotReported,   // the display server names no active window (not X11,
                       // or a window manager that does not keep it on the
                       // root window, or none and no window of the program
                       // is active)
        NoneActive,    // the window manager reports that no window is active
        NotOnScreen,   // the active window is not shown on the screen
        Unreadable,    // the screen did not give the window's pixels
    };
    Status status = Status::NotReported;
    QPixmap picture;   // in the screen's pixels, at the screen's pixel ratio
};

// On X11 while a window manager runs (its _NET_SUPPORTING_WM_CHECK window is
// there): the window the root's _NET_ACTIVE_WINDOW names, with the frame of
// the window manager (the root's child that holds it, else the window widened
// by _NET_FRAME_EXTENTS), cut to the screen. On X11 without a window manager:
// the program's own active window as the X server has it (NotReported when
// none of its windows is active). Elsewhere: NotReported.
ActiveWindowPicture pictureOfActiveWindow();

} // namespace platform
