// SPDX-License-Identifier: MIT
#include "platform/window_hints.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef QUILLORN_XCB
#include <xcb/xcb.h>

namespace {

// The X server's connection, on Qt's X11 plug-in only (the headless one may
// offer the interface with no connection behind it).
xcb_connection_t* xcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

#include <array>
#include <cstdint>
#endif

namespace platform {

// Builds the hints from the window's flags and size limits as they stand at the call, so a later
// change to either needs another call, which replaces the whole property.
void offerOnlyBoxes(QWidget* window)
{
#ifdef QUILLORN_XCB
    xcb_connection_t* connection = xcbConnection();
    // winId() below would create a native window where there is none yet; testing first leaves an
    // uncreated window as it is.
    if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return;
    const Qt::WindowFlags flags = window->windowFlags();
    // Equal limits leave no room to resize, so both resize and maximize are withheld, even if the
    // maximize flag is set.
    const bool fixed = window->minimumSize() == window->maximumSize();
    // The Motif hints: flags, functions, decorations, input mode, status.
    constexpr std::uint32_t kFunctions = 1, kDecorations = 2;
    constexpr std::uint32_t kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
    constexpr std::uint32_t kBorder = 2, kResizeHandle = 4, kTitle = 8, kMenu = 16,
                            kMinimizeBox = 32, kMaximizeBox = 64;
    // A fixed window with menu, close and minimize flags ends with functions 4+32+8 = 44 and
    // decorations 2+8+16+32 = 58.
    std::array<std::uint32_t, 5> hints{kFunctions | kDecorations, kMove, kBorder | kTitle, 0, 0};
    if (!fixed) {
        hints[1] |= kResize;
        hints[2] |= kResizeHandle;
    }
    if (flags & Qt::WindowSystemMenuHint) hints[2] |= kMenu;
    // Close has a function bit but no decoration bit.
    if (flags & Qt::WindowCloseButtonHint) hints[1] |= kClose;
    if (flags & Qt::WindowMinimizeButtonHint) {
        hints[1] |= kMinimize;
        hints[2] |= kMinimizeBox;
    }
    if ((flags & Qt::WindowMaximizeButtonHint) && !fixed) {
        hints[1] |= kMaximize;
        hints[2] |= kMaximizeBox;
    }
    static const char kName[] = "_MOTIF_WM_HINTS";
    // The 0 lets the server create the atom if it is new; the length leaves out the terminating
    // zero. Waiting for the reply costs a round trip.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (!atom) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        atom->atom, atom->atom, 32, hints.size(), hints.data());
    // The caller owns an xcb reply and must free it.
    free(atom);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

void belongTo(QWidget* window, QWidget* owner)
{
#ifdef QUILLORN_XCB
    xcb_connection_t* connection = xcbConnection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return;
    // The owner's native window is created here if it has none.
    const xcb_window_t ownerId = xcb_window_t(owner->winId());
    // WM_TRANSIENT_FOR is a predefined atom, so nothing is interned; replacing drops any earlier
    // owner.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    // xcb buffers requests, so the flush sends this one now.
    xcb_flush(connection);
#else
    (void)window;
    (void)owner;
#endif
}

} // namespace platform
