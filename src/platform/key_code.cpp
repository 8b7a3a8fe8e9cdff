// SPDX-License-Identifier: MIT
#include "platform/key_code.h"

#include <QKeyEvent>

#include <QByteArray>

#include <array>

#ifdef Q_OS_WASM
#include <emscripten/html5.h>
#endif

namespace platform {

namespace {

// The keys of the US layout that type a character, by physical key.
struct UsKey {
    quint32 xKeycode;
    quint32 windowsKey;
    const char* webCode;
    char plain;
    char shifted;
};

constexpr std::array<UsKey, 47> kUsKeys = {{
    {49, 0xC0, "Backquote", '`', '~'},    {10, '1', "Digit1", '1', '!'},
    {11, '2', "Digit2", '2', '@'},        {12, '3', "Digit3", '3', '#'},
    {13, '4', "Digit4", '4', '$'},        {14, '5', "Digit5", '5', '%'},
    {15, '6', "Digit6", '6', '^'},        {16, '7', "Digit7", '7', '&'},
    {17, '8', "Digit8", '8', '*'},        {18, '9', "Digit9", '9', '('},
    {19, '0', "Digit0", '0', ')'},        {20, 0xBD, "Minus", '-', '_'},
    {21, 0xBB, "Equal", '=', '+'},        {24, 'Q', "KeyQ", 'q', 'Q'},
    {25, 'W', "KeyW", 'w', 'W'},          {26, 'E', "KeyE", 'e', 'E'},
    {27, 'R', "KeyR", 'r', 'R'},          {28, 'T', "KeyT", 't', 'T'},
    {29, 'Y', "KeyY", 'y', 'Y'},          {30, 'U', "KeyU", 'u', 'U'},
    {31, 'I', "KeyI", 'i', 'I'},          {32, 'O', "KeyO", 'o', 'O'},
    {33, 'P', "KeyP", 'p', 'P'},          {34, 0xDB, "BracketLeft", '[', '{'},
    {35, 0xDD, "BracketRight", ']', '}'}, {51, 0xDC, "Backslash", '\\', '|'},
    {38, 'A', "KeyA", 'a', 'A'},          {39, 'S', "KeyS", 's', 'S'},
    {40, 'D', "KeyD", 'd', 'D'},          {41, 'F', "KeyF", 'f', 'F'},
    {42, 'G', "KeyG", 'g', 'G'},          {43, 'H', "KeyH", 'h', 'H'},
    {44, 'J', "KeyJ", 'j', 'J'},          {45, 'K', "KeyK", 'k', 'K'},
    {46, 'L', "KeyL", 'l', 'L'},          {47, 0xBA, "Semicolon", ';', ':'},
    {48, 0xDE, "Quote", '\'', '"'},       {52, 'Z', "KeyZ", 'z', 'Z'},
    {53, 'X', "KeyX", 'x', 'X'},          {54, 'C', "KeyC", 'c', 'C'},
    {55, 'V', "KeyV", 'v', 'V'},          {56, 'B', "KeyB", 'b', 'B'},
    {57, 'N', "KeyN", 'n', 'N'},          {58, 'M', "KeyM", 'm', 'M'},
    {59, 0xBC, "Comma", ',', '<'},        {60, 0xBE, "Period", '.', '>'},
    {61, 0xBF, "Slash", '/', '?'},
}};

// The physical key of the key event being delivered, as a browser names it.
QByteArray& lastWebCode()
{
    static QByteArray code;
    return code;
}

const UsKey* physicalKey(const QKeyEvent& event, NativeKeys native)
{
    for (const UsKey& k : kUsKeys) {
        switch (native) {
        case NativeKeys::XKeycode:
            if (event.nativeScanCode() != 0 && k.xKeycode == event.nativeScanCode()) return &k;
            break;
        case NativeKeys::WindowsKey:
            if (event.nativeVirtualKey() != 0 && k.windowsKey == event.nativeVirtualKey())
                return &k;
            break;
        case NativeKeys::WebCode:
            if (lastWebCode() == k.webCode) return &k;
            break;
        }
    }
    return nullptr;
}

#ifdef Q_OS_WASM
// Qt's plug-in hands on the character but not the physical key: a listener on
// the page's window, which hears each key before the canvas does, keeps it.
EM_BOOL noteKey(int, const EmscriptenKeyboardEvent* event, void*)
{
    noteWebKey(event->code);
    return EM_FALSE;
}

const bool kListening = [] {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, noteKey);
    return true;
}();
#endif

bool isDeadKey(int key)
{
    return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
}

// The character the same physical key types on a US layout, or 0.
int usCharacter(const QKeyEvent& event, NativeKeys native)
{
    const UsKey* k = physicalKey(event, native);
    if (k == nullptr) return 0;
    // A letter typed in capitals, by Shift or by Caps Lock, is the shifted
    // key; where the script has no capitals, Shift decides.
    const QString text = event.text();
    bool shifted = event.modifiers().testFlag(Qt::ShiftModifier);
    if (!text.isEmpty() && text.toUpper() != text.toLower()) shifted = text == text.toUpper();
    return shifted ? k->shifted : k->plain;
}

} // namespace

NativeKeys nativeKeys()
{
#if defined(Q_OS_WIN)
    return NativeKeys::WindowsKey;
#elif defined(Q_OS_WASM)
    return NativeKeys::WebCode;
#else
    return NativeKeys::XKeycode;
#endif
}

void noteWebKey(const char* code) { lastWebCode() = code; }

int keyCode(const QKeyEvent& event, NativeKeys native)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return isDeadKey(event.key()) ? usCharacter(event, native) : 0;
    if (text.size() == 1 && text.at(0).unicode() <= 255) return text.at(0).unicode();
    return usCharacter(event, native);
}

} // namespace platform
