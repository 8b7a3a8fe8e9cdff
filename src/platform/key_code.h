// SPDX-License-Identifier: MIT
#pragma once

class QKeyEvent;

namespace platform {

// How a key event names the physical key that was pressed.
enum class NativeKeys {
    XKeycode,   // X11 and Wayland: the X keycode, evdev code + 8 (nativeScanCode)
    WindowsKey, // Windows: the virtual-key code (nativeVirtualKey)
    WebCode,    // a browser: the key event's code ("KeyA"), noted by noteWebKey
};

// The kind this build's toolkit delivers.
NativeKeys nativeKeys();

// The character code a key press carries, 1 to 255, as the rules compare it.
// A key that types a character wider than a byte (Cyrillic, Greek, Arabic, ...),
// or a dead key that types none yet, counts as the character its physical key
// types on a US layout, so the bit keys sit in the same place on every layout.
// 0 when the key types nothing a byte can hold (a modifier, an arrow, an
// unknown physical key): such a key raises no key-press at all.
int keyCode(const QKeyEvent& event, NativeKeys native = nativeKeys());

// A browser's name for the physical key of the key event about to be delivered
// (KeyboardEvent.code), which Qt's plug-in for the browser does not hand on.
void noteWebKey(const char* code);

} // namespace platform
