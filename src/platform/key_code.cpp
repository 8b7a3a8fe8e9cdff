// SPDX-License-Identifier: MIT
#include "platform/key_code.h"

#include <QKeyEvent>

#include <array>

namespace platform {

namespace {

// The keys of the US layout that type a character, by physical key.
struct UsKey {
    quint32 xKeycode;
    quint32 windowsKey;
    char plain;
    char shifted;
};

constexpr std::array<UsKey, 47> kUsKeys = {{
    {49, 0xC0, '`', '~'},  {10, '1', '1', '!'},   {11, '2', '2', '@'},  {12, '3', '3', '#'},
    {13, '4', '4', '$'},   {14, '5', '5', '%'},   {15, '6', '6', '^'},  {16, '7', '7', '&'},
    {17, '8', '8', '*'},   {18, '9', '9', '('},   {19, '0', '0', ')'},  {20, 0xBD, '-', '_'},
    {21, 0xBB, '=', '+'},  {24, 'Q', 'q', 'Q'},   {25, 'W', 'w', 'W'},  {26, 'E', 'e', 'E'},
    {27, 'R', 'r', 'R'},   {28, 'T', 't', 'T'},   {29, 'Y', 'y', 'Y'},  {30, 'U', 'u', 'U'},
    {31, 'I', 'i', 'I'},   {32, 'O', 'o', 'O'},   {33, 'P', 'p', 'P'},  {34, 0xDB, '[', '{'},
    {35, 0xDD, ']', '}'},  {51, 0xDC, '\\', '|'}, {38, 'A', 'a', 'A'},  {39, 'S', 's', 'S'},
    {40, 'D', 'd', 'D'},   {41, 'F', 'f', 'F'},   {42, 'G', 'g', 'G'},  {43, 'H', 'h', 'H'},
    {44, 'J', 'j', 'J'},   {45, 'K', 'k', 'K'},   {46, 'L', 'l', 'L'},  {47, 0xBA, ';', ':'},
    {48, 0xDE, '\'', '"'}, {52, 'Z', 'z', 'Z'},   {53, 'X', 'x', 'X'},  {54, 'C', 'c', 'C'},
    {55, 'V', 'v', 'V'},   {56, 'B', 'b', 'B'},   {57, 'N', 'n', 'N'},  {58, 'M', 'm', 'M'},
    {59, 0xBC, ',', '<'},  {60, 0xBE, '.', '>'},  {61, 0xBF, '/', '?'},
}};

bool isDeadKey(int key)
{
    return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
}

// The character the same physical key types on a US layout, or 0.
int usCharacter(const QKeyEvent& event, NativeKeys native)
{
    const quint32 id =
        native == NativeKeys::XKeycode ? event.nativeScanCode() : event.nativeVirtualKey();
    if (id == 0) return 0;
    for (const UsKey& k : kUsKeys) {
        if ((native == NativeKeys::XKeycode ? k.xKeycode : k.windowsKey) != id) continue;
        // A letter typed in capitals, by Shift or by Caps Lock, is the shifted
        // key; where the script has no capitals, Shift decides.
        const QString text = event.text();
        bool shifted = event.modifiers().testFlag(Qt::ShiftModifier);
        if (!text.isEmpty() && text.toUpper() != text.toLower()) shifted = text == text.toUpper();
        return shifted ? k.shifted : k.plain;
    }
    return 0;
}

} // namespace

NativeKeys nativeKeys()
{
#ifdef Q_OS_WIN
    return NativeKeys::WindowsKey;
#else
    return NativeKeys::XKeycode;
#endif
}

int keyCode(const QKeyEvent& event, NativeKeys native)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return isDeadKey(event.key()) ? usCharacter(event, native) : 0;
    if (text.size() == 1 && text.at(0).unicode() <= 255) return text.at(0).unicode();
    return usCharacter(event, native);
}

} // namespace platform
