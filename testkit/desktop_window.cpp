// Another program's window for the tests of an X11 desktop: a top-level
// window of one colour that the X server paints itself.
//
//   desktop_window WIDTH HEIGHT RRGGBB
//
// It shows the window, writes the window's id (decimal) and a line break to
// its output, and stays until its input closes, the X server goes away or a
// minute has passed. It returns 1 when there is no X server or the arguments
// are wrong.
#include "XTool.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int width = argc > 3 ? std::atoi(argv[1]) : 0;
    const int height = argc > 3 ? std::atoi(argv[2]) : 0;
    const unsigned long rgb = argc > 3 ? std::strtoul(argv[3], nullptr, 16) : 0;
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000) {
        std::fprintf(stderr, "usage: desktop_window WIDTH HEIGHT RRGGBB\n");
        return 1;
    }
    xcb_screen_t* screen = nullptr;
    xcb_connection_t* c = xtool::connectToDisplay("desktop_window", &screen);
    if (!c)
        return 1;

    // The colour's pixel in the screen's own colour map.
    auto channel = [&](int shift) { return static_cast<uint16_t>(((rgb >> shift) & 0xff) * 0x101); };
    xcb_alloc_color_reply_t* colour = xcb_alloc_color_reply(
        c, xcb_alloc_color(c, screen->default_colormap, channel(16), channel(8), channel(0)), nullptr);
    if (!colour) {
        std::fprintf(stderr, "desktop_window: the colour cannot be had\n");
        return 1;
    }
    const uint32_t values[] = {colour->pixel};
    std::free(colour);

    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    const char name[] = "desktop_window";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    const char wmClass[] = "desktop_window\0Desktop_window";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass - 1,
                        wmClass);
    xcb_map_window(c, w);
    xcb_flush(c);
    std::printf("%u\n", static_cast<unsigned>(w));
    std::fflush(stdout);

    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);
        if (xcb_connection_has_error(c))
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(left.count())) < 0)
            break;
        if (fds[1].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;   // the input closed: the test is done with the window
        }
    }
    xcb_disconnect(c);
    return 0;
}
