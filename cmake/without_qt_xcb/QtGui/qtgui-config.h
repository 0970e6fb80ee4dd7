// Qt's own feature list with its X11 platform taken out, as in a Qt built
// without xcb: the build of platform/ against it checks that the X11 code
// still compiles and falls back (platform/CMakeLists.txt).
#include_next <QtGui/qtgui-config.h>
#undef QT_FEATURE_xcb
#define QT_FEATURE_xcb -1
