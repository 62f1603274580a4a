// Whether the desktop answers a full-screen request: on X11 only a window manager does, and one
// that follows the freedesktop window-manager conventions says so on the root window
// (_NET_SUPPORTING_WM_CHECK). Apart from sdl_backend.cpp so that Xlib's macros stay out of it.
#include <SDL.h>
#include <SDL_syswm.h>

#if defined(HS_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace hs::detail {

bool DesktopHandlesFullscreen(SDL_Window* window) {
#if defined(HS_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Not X11 (Wayland, Windows, macOS, a browser): the platform's own full screen works.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool present = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return present;
#else
    (void)window;
    return true;
#endif
}

}  // namespace hs::detail
